/*
 * Relays UDP datagrams between clients and a server while dropping, delaying and reordering them
 * by seeded random draws. One thread polls all sockets, passes each datagram through admit, and
 * sends held ones when they fall due. A session ties a client address and listener to an upstream
 * socket of its own, so that replies find their way back. The relay state belongs to that thread
 * once it runs, and other threads touch only the atomic counters, the stop flag and the wake pipe.
 */
#include "tests/support/UdpFaultProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <queue>
#include <random>

namespace party::test {

namespace {

using Clock = std::chrono::steady_clock;

// Accepts only a numeric IPv4 address, since inet_pton does not look up names.
Result<sockaddr_in> address(const std::string& host, std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  if (inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1) return Failure{"not an IPv4 address: " + host};
  return a;
}

Result<int> boundSocket(const sockaddr_in& at) {
  // Non-blocking, because the relay loop reads each socket until nothing is left and would
  // otherwise hang on the last read.
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failure{std::string("socket: ") + std::strerror(errno)};
  if (bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
    // The error text is taken before close, which may change errno.
    const std::string why = std::strerror(errno);
    close(fd);
    char host[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &at.sin_addr, host, sizeof host);
    return Failure{"cannot bind " + std::string(host) + ":" + std::to_string(ntohs(at.sin_port)) + ": " + why};
  }
  return fd;
}

bool sameAddress(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

}  // namespace

// Owns every descriptor and closes them when destroyed, which also cleans up a start that fails
// halfway.
struct UdpFaultProxy::Relay {
  struct Listener {
    int fd = -1;
    sockaddr_in server{};  // where its clients' datagrams go
  };
  // One client of one listener, with the socket that speaks for it to the server.
  struct Session {
    // An index into listeners, which selects both the server address and the socket for replies.
    std::size_t listener = 0;
    sockaddr_in client{};
    int upstream = -1;
  };
  struct Held {
    Clock::time_point due;
    std::uint64_t order = 0;
    int fd = -1;
    sockaddr_in to{};
    std::vector<char> bytes;
    // With std::greater this puts the earliest due time on top of the queue. Equal times fall back
    // to order, so such datagrams keep their order of arrival.
    bool operator>(const Held& o) const { return due != o.due ? due > o.due : order > o.order; }
  };

  LinkFaults faults;
  std::mt19937_64 random;
  // The server's host with port 0, so the system picks a free port for each upstream socket.
  sockaddr_in upstreamBind{};
  std::vector<Listener> listeners;
  std::vector<Session> sessions;
  std::priority_queue<Held, std::vector<Held>, std::greater<>> held;
  std::uint64_t order = 0;
  std::array<int, 2> wake{-1, -1};

  ~Relay() {
    for (const Listener& l : listeners) close(l.fd);
    for (const Session& s : sessions) close(s.upstream);
    for (int fd : wake)
      if (fd >= 0) close(fd);
  }

  // Drops it or holds it for its delay; true when it goes.
  bool admit(int fd, const sockaddr_in& to, const char* data, std::size_t size) {
    if (std::bernoulli_distribution(faults.loss)(random)) return false;
    // In microseconds, so a 50 ms delay with 10 ms jitter gives 40000 to 60000. If jitter exceeds
    // the delay the sum may be negative, and the datagram is then due at once.
    const int jitterUs = faults.jitterMs * 1000;
    const auto delay = std::chrono::microseconds(faults.delayMs * 1000 +
                                                 std::uniform_int_distribution<int>(-jitterUs, jitterUs)(random));
    held.push({Clock::now() + delay, order++, fd, to, std::vector<char>(data, data + size)});
    return true;
  }

  Session* sessionFor(std::size_t listener, const sockaddr_in& client) {
    for (Session& s : sessions)
      if (s.listener == listener && sameAddress(s.client, client)) return &s;
    // First datagram from this client on this listener. If no socket can be made the caller skips
    // the datagram without counting it.
    auto fd = boundSocket(upstreamBind);
    if (!fd) return nullptr;
    // Adding a session may move the others in memory, so a returned pointer holds only until the
    // next call.
    sessions.push_back({listener, client, fd.value()});
    return &sessions.back();
  }

  void sendDue() {
    const auto now = Clock::now();
    while (!held.empty() && held.top().due <= now) {
      // The reference points into the queue and is dead after pop, so the send comes first.
      const Held& h = held.top();
      // A full socket buffer or a gone peer loses the datagram, as a real link would.
      (void)sendto(h.fd, h.bytes.data(), h.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&h.to), sizeof h.to);
      held.pop();
    }
  }

  int pollTimeoutMs() const {
    if (held.empty()) return 100;
    // Rounding up avoids spinning with a zero timeout just before a datagram is due. An overdue
    // one gives 0, and 250 ms left is capped to 100.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(held.top().due - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 100));
  }
};

Result<std::unique_ptr<UdpFaultProxy>> UdpFaultProxy::start(const std::string& listenHost,
                                                            const std::string& serverHost,
                                                            const std::vector<std::uint16_t>& ports,
                                                            LinkFaults faults) {
  auto relay = std::make_unique<Relay>();
  relay->faults = faults;
  relay->random.seed(faults.seed);
  auto upstream = address(serverHost, 0);
  if (!upstream) return Failure{upstream.error()};
  relay->upstreamBind = upstream.value();
  for (const std::uint16_t port : ports) {
    auto at = address(listenHost, port);
    if (!at) return Failure{at.error()};
    auto fd = boundSocket(at.value());
    if (!fd) return Failure{fd.error()};
    // Same host as the upstream sockets, but with the listener's own port number.
    sockaddr_in server = relay->upstreamBind;
    server.sin_port = htons(port);
    relay->listeners.push_back({fd.value(), server});
  }
  if (pipe2(relay->wake.data(), O_CLOEXEC | O_NONBLOCK) != 0)
    return Failure{"pipe: " + std::string(std::strerror(errno))};
  return std::unique_ptr<UdpFaultProxy>(new UdpFaultProxy(std::move(relay)));
}

UdpFaultProxy::UdpFaultProxy(std::unique_ptr<Relay> relay) : relay_(std::move(relay)) {
  thread_ = std::thread([this] {
    Relay& r = *relay_;
    // Larger than any UDP payload over IPv4, so no datagram is cut short.
    std::array<char, 65536> buf{};
    std::vector<pollfd> fds;
    while (!stopping_) {
      fds.clear();
      // The order is fixed: the wake pipe at 0, then the listeners, then the sessions. With two
      // listeners, session 0 is at index 3.
      fds.push_back({r.wake[0], POLLIN, 0});
      for (const auto& l : r.listeners) fds.push_back({l.fd, POLLIN, 0});
      for (const auto& s : r.sessions) fds.push_back({s.upstream, POLLIN, 0});
      // Reading the listeners below can add sessions that have no entry in fds yet. They wait for
      // the next round.
      const std::size_t sessionsPolled = r.sessions.size();
      if (poll(fds.data(), fds.size(), r.pollTimeoutMs()) < 0 && errno != EINTR) break;
      // Counts the decision, not the sending: a datagram still held at shutdown already counts as
      // forwarded.
      const auto count = [this](bool went) { ++(went ? forwarded_ : dropped_); };
      for (std::size_t k = 0; k < r.listeners.size(); ++k) {
        if (!(fds[1 + k].revents & POLLIN)) continue;
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        ssize_t n;
        while ((n = recvfrom(r.listeners[k].fd, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from),
                             &fromSize)) >= 0) {
          if (Relay::Session* s = r.sessionFor(k, from))
            count(r.admit(s->upstream, r.listeners[s->listener].server, buf.data(), static_cast<std::size_t>(n)));
          // recvfrom overwrites the size with the length it stored, so it is reset before each
          // further read.
          fromSize = sizeof from;
        }
      }
      for (std::size_t k = 0; k < sessionsPolled; ++k) {
        if (!(fds[1 + r.listeners.size() + k].revents & POLLIN)) continue;
        const Relay::Session& s = r.sessions[k];
        ssize_t n;
        // Replies leave through the listener's socket, so the client sees them come from the
        // address it wrote to. An empty datagram returns 0 and is relayed too.
        while ((n = recv(s.upstream, buf.data(), buf.size(), 0)) >= 0)
          count(r.admit(r.listeners[s.listener].fd, s.client, buf.data(), static_cast<std::size_t>(n)));
      }
      r.sendDue();
    }
  });
}

UdpFaultProxy::~UdpFaultProxy() {
  // The flag is set before the wake byte, so the thread sees it as soon as poll returns instead of
  // after up to 100 ms. The join must finish before relay_ is destroyed, because the thread still
  // uses it.
  stopping_ = true;
  (void)write(relay_->wake[1], "x", 1);
  thread_.join();
}

}  // namespace party::test
