#include "server/accounts/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "server/accounts/WorkerPool.h"

namespace party::accounts {

namespace {

constexpr std::size_t kMaxHead = 16 * 1024;
constexpr std::uint64_t kListenId = 0, kWakeId = 1;
constexpr std::int64_t kScanMs = 100;
// A refused client may still be sending; reading on a little before closing keeps our answer
// from being lost to a reset.
constexpr std::int64_t kLingerMs = 1000;

std::int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string addressOf(const sockaddr_storage& a) {
  char text[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
  else if (a.ss_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(a).sin6_addr, text, sizeof text);
  return text;
}

HttpResponse plain(int status, std::string text) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(text) + "\n";
  r.close = true;
  return r;
}

}  // namespace

struct HttpFront::Loop {
  enum class State { Head, Body, Working, Writing, Idle, Lingering, Closed };
  struct Conn {
    int fd = -1;
    std::string address;
    State state = State::Head;
    std::string in, out;
    std::size_t sent = 0;
    HttpRequest request;
    std::size_t bodyBytes = 0;
    bool closeAfter = false;
    std::int64_t deadline = 0;
  };
  struct Finished {
    std::uint64_t id;
    std::string bytes;
    bool close;
  };

  Loop(ConnectionLimits l, std::size_t body, int workers, Handlers h)
      : limits(l), maxBody(body), handlers(std::move(h)), pool(std::make_unique<WorkerPool>(workers, l.waiting)) {}

  ~Loop() {
    stop();
    for (auto& [id, c] : conns) ::close(c.fd);
    if (listenFd >= 0) ::close(listenFd);
    if (wakeFd >= 0) ::close(wakeFd);
    if (epollFd >= 0) ::close(epollFd);
  }

  Status open(const std::string& host, int portWanted) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(portWanted).c_str(), &hints, &found) != 0 || !found)
      return Failure{fmt::format("unknown address {}", host)};
    listenFd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool bound = listenFd >= 0 && ::bind(listenFd, found->ai_addr, found->ai_addrlen) == 0 &&
                       ::listen(listenFd, limits.backlog) == 0;
    ::freeaddrinfo(found);
    if (!bound) return Failure{fmt::format("cannot listen on {} port {}", host, portWanted)};
    sockaddr_storage local{};
    socklen_t size = sizeof local;
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&local), &size);
    boundPort = ntohs(local.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                                   : reinterpret_cast<sockaddr_in&>(local).sin_port);
    epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd < 0 || wakeFd < 0) return Failure{"cannot make the connections' event queue"};
    watch(listenFd, kListenId, EPOLLIN, EPOLL_CTL_ADD);
    watch(wakeFd, kWakeId, EPOLLIN, EPOLL_CTL_ADD);
    thread = std::thread([this] { run(); });
    return Done{};
  }

  void watch(int fd, std::uint64_t id, std::uint32_t events, int op) {
    epoll_event e{};
    e.events = events;
    e.data.u64 = id;
    ::epoll_ctl(epollFd, op, fd, &e);
  }

  void wake() {
    const std::uint64_t one = 1;
    (void)!::write(wakeFd, &one, sizeof one);
  }

  void stop() {
    if (thread.joinable()) {
      stopping = true;
      wake();
      thread.join();
    }
    pool.reset();  // waits for the requests under way: their handlers reach the store
  }

  void run() {
    std::vector<epoll_event> events(256);
    std::int64_t lastScan = steadyMs();
    while (!stopping) {
      const int n = ::epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), static_cast<int>(kScanMs));
      for (int i = 0; i < n; ++i) dispatch(events[static_cast<std::size_t>(i)]);
      const std::int64_t now = steadyMs();
      if (now - lastScan >= kScanMs) {
        lastScan = now;
        expire(now);
      }
      reap();
    }
  }

  void dispatch(const epoll_event& e) {
    if (e.data.u64 == kListenId) return acceptAll();
    if (e.data.u64 == kWakeId) return takeFinished();
    auto it = conns.find(e.data.u64);
    if (it == conns.end() || it->second.state == State::Closed) return;
    if (e.events & EPOLLOUT) return flush(it->first, it->second);
    if (e.events & (EPOLLIN | EPOLLHUP | EPOLLERR)) readFrom(it->first, it->second);
  }

  void acceptAll() {
    for (;;) {
      sockaddr_storage peer{};
      socklen_t size = sizeof peer;
      const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        // Out of descriptors: leave the rest in the backlog and try again at the next scan.
        if (errno == EMFILE || errno == ENFILE) {
          watch(listenFd, kListenId, 0, EPOLL_CTL_MOD);
          acceptPaused = true;
        }
        return;
      }
      admit(fd, addressOf(peer));
    }
  }

  void admit(int fd, std::string address) {
    int& mine = perAddress[address];
    if (static_cast<int>(conns.size()) >= limits.total || mine >= limits.perAddress) {
      if (mine == 0) perAddress.erase(address);
      const std::string busy = serialize(plain(503, "too many connections; try again in a moment"), false);
      (void)!::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      ::close(fd);
      return;
    }
    ++mine;
    const int on = 1;
    // Small answers on kept-alive connections would otherwise wait out the peer's delayed ACK.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const std::uint64_t id = nextId++;
    Conn& c = conns[id];
    c.fd = fd;
    c.address = std::move(address);
    c.deadline = steadyMs() + limits.headerMs;
    watch(fd, id, EPOLLIN, EPOLL_CTL_ADD);
  }

  // Marks the connection; it goes after the events at hand, so no reference to it dangles meanwhile.
  void close(std::uint64_t id) {
    auto it = conns.find(id);
    if (it == conns.end() || it->second.state == State::Closed) return;
    it->second.state = State::Closed;
    doomed.push_back(id);
  }

  void reap() {
    for (std::uint64_t id : doomed) {
      auto it = conns.find(id);
      if (it == conns.end()) continue;
      ::close(it->second.fd);
      auto mine = perAddress.find(it->second.address);
      if (mine != perAddress.end() && --mine->second <= 0) perAddress.erase(mine);
      conns.erase(it);
    }
    doomed.clear();
  }

  void readFrom(std::uint64_t id, Conn& c) {
    char buffer[16 * 1024];
    for (;;) {
      const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return close(id);
      if (n < 0) return;
      if (c.state == State::Lingering) continue;
      c.in.append(buffer, static_cast<std::size_t>(n));
      if (c.state == State::Working || c.state == State::Writing) return;
      advance(id, c);
      if (c.state != State::Head && c.state != State::Body && c.state != State::Idle) return;
    }
  }

  // Moves a connection on with what it has read.
  void advance(std::uint64_t id, Conn& c) {
    if (c.state == State::Idle || c.state == State::Head) {
      // Blank lines between requests are allowed.
      const std::size_t start = c.in.find_first_not_of("\r\n");
      c.in.erase(0, start == std::string::npos ? c.in.size() : start);
      if (c.in.empty()) return;
      if (c.state == State::Idle) {
        c.state = State::Head;
        c.deadline = steadyMs() + limits.headerMs;
      }
      if (!readHead(id, c)) return;
    }
    if (c.state == State::Body && c.in.size() >= c.bodyBytes) {
      c.request.body = c.in.substr(0, c.bodyBytes);
      c.in.erase(0, c.bodyBytes);
      work(id, c);
    }
  }

  // True when the head is in and the connection waits for its body.
  bool readHead(std::uint64_t id, Conn& c) {
    std::size_t end = c.in.find("\r\n\r\n");
    std::size_t skip = 4;
    if (const std::size_t bare = c.in.find("\n\n"); bare < end) end = bare, skip = 2;
    if (end == std::string::npos || end > kMaxHead) {
      if (c.in.size() > kMaxHead) answer(id, c, plain(431, "the request's headers are too large"));
      return false;
    }
    std::optional<HttpRequest> request = parseRequestHead(std::string_view(c.in).substr(0, end));
    c.in.erase(0, end + skip);
    const std::optional<std::size_t> length = request ? contentLength(*request) : std::nullopt;
    if (!length) {
      answer(id, c, plain(400, "bad request"));
      return false;
    }
    request->remoteAddress = c.address;
    if (std::optional<HttpResponse> refused = handlers.screen(*request)) {
      refused->close = true;
      answer(id, c, *refused, request->method == "HEAD");
      return false;
    }
    if (*length > maxBody) {
      answer(id, c, plain(413, "the request is too large"));
      return false;
    }
    if (*length > 0 && request->header("Expect") == "100-continue") {
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      (void)!::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
    }
    c.request = std::move(*request);
    c.bodyBytes = *length;
    c.state = State::Body;
    c.deadline = steadyMs() + limits.bodyMs;
    return true;
  }

  void work(std::uint64_t id, Conn& c) {
    c.state = State::Working;
    watch(c.fd, id, 0, EPOLL_CTL_MOD);
    const bool posted = pool->post([this, id, request = std::move(c.request)] {
      HttpResponse r = handlers.handle(request);
      r.close = r.close || !request.keepAlive;
      Finished done{id, serialize(r, request.method == "HEAD"), r.close};
      {
        std::lock_guard lock(finishedMutex);
        finished.push_back(std::move(done));
      }
      wake();
    });
    if (!posted) {
      HttpResponse busy = plain(503, "the server is busy; try again in a moment");
      busy.setHeader("Retry-After", "1");
      answer(id, c, busy);
    }
  }

  void takeFinished() {
    std::uint64_t count = 0;
    (void)!::read(wakeFd, &count, sizeof count);
    std::vector<Finished> ready;
    {
      std::lock_guard lock(finishedMutex);
      ready.swap(finished);
    }
    for (Finished& f : ready) {
      auto it = conns.find(f.id);
      if (it == conns.end() || it->second.state != State::Working) continue;
      it->second.closeAfter = f.close;
      write(f.id, it->second, std::move(f.bytes));
    }
  }

  void answer(std::uint64_t id, Conn& c, const HttpResponse& r, bool headOnly = false) {
    c.closeAfter = r.close;
    write(id, c, serialize(r, headOnly));
  }

  void write(std::uint64_t id, Conn& c, std::string bytes) {
    c.out = std::move(bytes);
    c.sent = 0;
    c.state = State::Writing;
    c.deadline = steadyMs() + limits.writeMs;
    flush(id, c);
  }

  void flush(std::uint64_t id, Conn& c) {
    while (c.sent < c.out.size()) {
      const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return watch(c.fd, id, EPOLLOUT, EPOLL_CTL_MOD);
      if (n < 0 && errno != EINTR) return close(id);
      if (n > 0) c.sent += static_cast<std::size_t>(n);
    }
    c.out.clear();
    if (c.closeAfter) return linger(id, c);
    c.state = State::Idle;
    c.deadline = steadyMs() + limits.idleMs;
    watch(c.fd, id, EPOLLIN, EPOLL_CTL_MOD);
    advance(id, c);  // a request sent behind the last one may be in already
  }

  void linger(std::uint64_t id, Conn& c) {
    ::shutdown(c.fd, SHUT_WR);
    c.state = State::Lingering;
    c.in.clear();
    c.deadline = steadyMs() + kLingerMs;
    watch(c.fd, id, EPOLLIN, EPOLL_CTL_MOD);
  }

  void expire(std::int64_t now) {
    std::vector<std::uint64_t> late;
    for (const auto& [id, c] : conns)
      if (c.state != State::Working && now >= c.deadline) late.push_back(id);
    for (std::uint64_t id : late) close(id);
    if (acceptPaused && !stopping) {
      acceptPaused = false;
      watch(listenFd, kListenId, EPOLLIN, EPOLL_CTL_MOD);
    }
  }

  ConnectionLimits limits;
  std::size_t maxBody;
  Handlers handlers;
  int listenFd = -1, epollFd = -1, wakeFd = -1;
  int boundPort = 0;
  std::unordered_map<std::uint64_t, Conn> conns;
  std::unordered_map<std::string, int> perAddress;
  std::uint64_t nextId = 2;
  bool acceptPaused = false;
  std::atomic<bool> stopping{false};
  std::mutex finishedMutex;
  std::vector<Finished> finished;
  std::vector<std::uint64_t> doomed;
  std::thread thread;
  std::unique_ptr<WorkerPool> pool;
};

HttpFront::HttpFront(ConnectionLimits limits, std::size_t maxBody, int workers, Handlers handlers)
    : loop_(std::make_unique<Loop>(limits, maxBody, workers, std::move(handlers))) {}

HttpFront::~HttpFront() {
  stop();
}

Status HttpFront::listen(const std::string& host, int port) {
  return loop_->open(host, port);
}

void HttpFront::stop() {
  loop_->stop();
}

bool HttpFront::running() const {
  return loop_->thread.joinable() && !loop_->stopping;
}

int HttpFront::port() const {
  return loop_->boundPort;
}

}  // namespace party::accounts
