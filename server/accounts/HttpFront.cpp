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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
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

// What the socket takes now, without waiting; errors are left for the connections' thread to see.
std::size_t sendWhatFits(int fd, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  return sent;
}

HttpResponse plain(int status, std::string text) {
  HttpResponse r;
  r.status = status;
  r.body = std::move(text) + "\n";
  r.close = true;
  return r;
}

}  // namespace

// What the loops share: the handlers, the workers and the caps on connections.
struct HttpFront::Shared {
  Shared(ConnectionLimits l, std::size_t body, int workers, Handlers h)
      : limits(l), maxBody(body), handlers(std::move(h)), pool(std::make_unique<WorkerPool>(workers, l.waiting)) {}

  // False when the address, or everyone together, holds its share of connections already.
  bool admit(const std::string& address) {
    std::lock_guard lock(mutex);
    int& mine = perAddress[address];
    if (open >= limits.total || mine >= limits.perAddress) {
      if (mine == 0) perAddress.erase(address);
      return false;
    }
    ++mine;
    ++open;
    return true;
  }
  void release(const std::string& address) {
    std::lock_guard lock(mutex);
    --open;
    auto mine = perAddress.find(address);
    if (mine != perAddress.end() && --mine->second <= 0) perAddress.erase(mine);
  }

  ConnectionLimits limits;
  std::size_t maxBody;
  Handlers handlers;
  std::unique_ptr<WorkerPool> pool;
  std::mutex mutex;
  std::unordered_map<std::string, int> perAddress;
  int open = 0;
  int listenFd = -1;
  int port = 0;
};

namespace {
// A non-blocking listening socket on HOST:PORT (0: a free port), and the port it has.
Result<std::pair<int, int>> listenOn(const std::string& host, int port, int backlog) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
    return Failure{fmt::format("unknown address {}", host)};
  const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  const bool bound = fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, backlog) == 0;
  ::freeaddrinfo(found);
  if (!bound) {
    if (fd >= 0) ::close(fd);
    return Failure{fmt::format("cannot listen on {} port {}", host, port)};
  }
  sockaddr_storage local{};
  socklen_t size = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
  return std::pair{fd, static_cast<int>(ntohs(local.ss_family == AF_INET6
                                                  ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                                  : reinterpret_cast<sockaddr_in&>(local).sin_port))};
}
}  // namespace

// One thread and its epoll set. The loops share the listening socket and the newcomers: a busy
// machine gives the front a share of time per loop, where one thread would queue everybody.
struct HttpFront::Loop {
  enum class State { Head, Body, Working, Writing, Idle, Lingering, Closed };
  struct Conn {
    int fd = -1;
    std::string address;
    State state = State::Head;
    // Set by a worker that sent the whole answer and armed the socket itself: the connection is
    // idle again, with its deadline set, the next time this thread looks at it.
    std::atomic<bool> answered{false};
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
    std::size_t sent;
    bool close;
  };

  explicit Loop(Shared& s) : shared(s), limits(s.limits), maxBody(s.maxBody), handlers(s.handlers) {}

  ~Loop() {
    stop();
    for (auto& [id, c] : conns) ::close(c.fd);
    if (wakeFd >= 0) ::close(wakeFd);
    if (epollFd >= 0) ::close(epollFd);
  }

  // Watches the shared listening socket beside the other loops: one of them is woken per newcomer.
  Status open(int listening) {
    listenFd = listening;
    epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd < 0 || wakeFd < 0) return Failure{"cannot make the connections' event queue"};
    watchListening(EPOLL_CTL_ADD);
    watch(wakeFd, kWakeId, EPOLLIN, EPOLL_CTL_ADD);
    thread = std::thread([this] { run(); });
    return Done{};
  }

  void watchListening(int op) { watch(listenFd, kListenId, EPOLLIN | EPOLLEXCLUSIVE, op); }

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
    if (!thread.joinable()) return;
    stopping = true;
    wake();
    thread.join();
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
    if (it->second.state == State::Working) {
      if (!it->second.answered) return;  // not armed while a worker has it
      it->second.answered = false;
      it->second.state = State::Idle;
    }
    if (e.events & EPOLLOUT)
      flush(it->first, it->second);
    else
      readFrom(it->first, it->second);
    rearm(it->first, it->second);
  }

  void acceptAll() {
    for (;;) {
      sockaddr_storage peer{};
      socklen_t size = sizeof peer;
      const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        // Out of descriptors: leave the rest in the backlog and try again at the next scan.
        if (errno == EMFILE || errno == ENFILE) {
          watch(listenFd, kListenId, 0, EPOLL_CTL_DEL);
          acceptPaused = true;
        }
        return;
      }
      admit(fd, addressOf(peer));
    }
  }

  void admit(int fd, std::string address) {
    if (!shared.admit(address)) {
      const std::string busy = serialize(plain(503, "too many connections; try again in a moment"), false);
      (void)!::send(fd, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      ::close(fd);
      return;
    }
    const int on = 1;
    // Small answers on kept-alive connections would otherwise wait out the peer's delayed ACK.
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const std::uint64_t id = nextId++;
    Conn& c = conns[id];
    c.fd = fd;
    c.address = std::move(address);
    c.deadline = steadyMs() + limits.headerMs;
    watch(fd, id, EPOLLIN | EPOLLONESHOT, EPOLL_CTL_ADD);
  }

  // Connections are watched one event at a time and armed again for what their state waits on: a
  // connection with a worker waits on nothing, so a hang-up cannot close its socket under the worker.
  void rearm(std::uint64_t id, const Conn& c) {
    if (c.state == State::Working || c.state == State::Closed) return;
    const bool writing = c.state == State::Writing && c.sent < c.out.size();
    watch(c.fd, id, (writing ? EPOLLOUT : EPOLLIN) | EPOLLONESHOT, EPOLL_CTL_MOD);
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
      shared.release(it->second.address);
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

  // Only this thread closes sockets, and never one a worker has.
  void work(std::uint64_t id, Conn& c) {
    c.state = State::Working;
    const bool posted = shared.pool->post([this, id, conn = &c, request = std::move(c.request)] {
      HttpResponse r = handlers.handle(request);
      r.close = r.close || !request.keepAlive;
      Finished done{id, serialize(r, request.method == "HEAD"), 0, r.close};
      // Most answers fit the socket's buffer and most clients wait for them before asking again:
      // then the worker sends the answer and arms the socket for the next request itself, and this
      // thread is not woken. A slow reader's rest, a close or requests sent behind come back here.
      done.sent = sendWhatFits(conn->fd, done.bytes);
      if (done.sent == done.bytes.size() && !done.close && conn->in.empty()) {
        conn->deadline = steadyMs() + limits.idleMs;
        conn->answered = true;
        return watch(conn->fd, id, EPOLLIN | EPOLLONESHOT, EPOLL_CTL_MOD);
      }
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
      Conn& c = it->second;
      c.closeAfter = f.close;
      write(f.id, c, std::move(f.bytes), f.sent);
      rearm(f.id, c);
    }
  }

  void answer(std::uint64_t id, Conn& c, const HttpResponse& r, bool headOnly = false) {
    c.closeAfter = r.close;
    write(id, c, serialize(r, headOnly));
  }

  void write(std::uint64_t id, Conn& c, std::string bytes, std::size_t sent = 0) {
    c.out = std::move(bytes);
    c.sent = sent;
    c.state = State::Writing;
    c.deadline = steadyMs() + limits.writeMs;
    flush(id, c);
  }

  void flush(std::uint64_t id, Conn& c) {
    while (c.sent < c.out.size()) {
      const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n < 0 && errno != EINTR) return close(id);
      if (n > 0) c.sent += static_cast<std::size_t>(n);
    }
    c.out.clear();
    if (c.closeAfter) return linger(c);
    c.state = State::Idle;
    c.deadline = steadyMs() + limits.idleMs;
    advance(id, c);  // a request sent behind the last one may be in already
  }

  void linger(Conn& c) {
    ::shutdown(c.fd, SHUT_WR);
    c.state = State::Lingering;
    c.in.clear();
    c.deadline = steadyMs() + kLingerMs;
  }

  void expire(std::int64_t now) {
    std::vector<std::uint64_t> late;
    for (const auto& [id, c] : conns)
      if ((c.state != State::Working || c.answered) && now >= c.deadline) late.push_back(id);
    for (std::uint64_t id : late) close(id);
    if (acceptPaused && !stopping) {
      acceptPaused = false;
      watchListening(EPOLL_CTL_ADD);
    }
  }

  Shared& shared;
  const ConnectionLimits& limits;
  std::size_t maxBody;
  Handlers& handlers;
  int listenFd = -1, epollFd = -1, wakeFd = -1;
  std::unordered_map<std::uint64_t, Conn> conns;
  std::uint64_t nextId = 2;
  bool acceptPaused = false;
  std::atomic<bool> stopping{false};
  std::mutex finishedMutex;
  std::vector<Finished> finished;
  std::vector<std::uint64_t> doomed;
  std::thread thread;
};

HttpFront::HttpFront(ConnectionLimits limits, std::size_t maxBody, int workers, Handlers handlers)
    : shared_(std::make_unique<Shared>(limits, maxBody, workers, std::move(handlers))) {
  // A few loops, never more than the workers they feed.
  for (int i = 0; i < std::clamp(workers, 1, 8); ++i) loops_.push_back(std::make_unique<Loop>(*shared_));
}

HttpFront::~HttpFront() {
  stop();
}

Status HttpFront::listen(const std::string& host, int port) {
  const auto listening = listenOn(host, port, shared_->limits.backlog);
  if (!listening) return Failure{listening.error()};
  std::tie(shared_->listenFd, shared_->port) = listening.value();
  for (auto& loop : loops_) {
    const Status opened = loop->open(shared_->listenFd);
    if (!opened) {
      stop();
      return opened;
    }
  }
  return Done{};
}

void HttpFront::stop() {
  for (auto& loop : loops_) loop->stop();
  shared_->pool.reset();  // waits for the requests under way: their handlers reach the store
  if (shared_->listenFd >= 0) ::close(std::exchange(shared_->listenFd, -1));
}

bool HttpFront::running() const {
  return loops_.front()->thread.joinable() && !loops_.front()->stopping;
}

int HttpFront::port() const {
  return shared_->port;
}

}  // namespace party::accounts
