#pragma once
// Plain sockets against an accounts server on loopback, for clients that misbehave: each from a
// loopback address of its own, so that per-address limits can be told apart. Header-only: the
// benchmarks use it too.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace party::test {

// A connection from `from`, reads waiting at most timeoutMs; -1 when it could not connect.
inline int connectFrom(int port, const std::string& from, int timeoutMs = 2000) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  ::inet_pton(AF_INET, from.c_str(), &source.sin_addr);
  ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool sendAll(int fd, std::string_view bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// One answer, head and Content-Length body; what came when the connection ended or the wait ran out.
inline std::string readAnswer(int fd) {
  std::string got;
  char buf[4096];
  for (;;) {
    const std::size_t head = got.find("\r\n\r\n");
    if (head != std::string::npos) {
      const std::size_t at = got.find("Content-Length: ");
      const std::size_t length = at < head ? std::stoul(got.substr(at + 16)) : 0;
      if (got.size() >= head + 4 + length) return got;
    }
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return got;
    got.append(buf, static_cast<std::size_t>(n));
  }
}

inline int statusOf(const std::string& answer) {
  return answer.starts_with("HTTP/1.1 ") ? std::stoi(answer.substr(9, 3)) : 0;
}

// True when the server ends the connection within the read timeout (after any answer it sends).
inline bool closedByServer(int fd) {
  char buf[4096];
  for (;;) {
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n == 0) return true;
    if (n < 0) return errno == ECONNRESET;
  }
}

// Sends request bytes on a fresh connection from `from`; what comes back before the server closes
// or two seconds pass.
inline std::string rawExchange(int port, const std::string& request, const std::string& from = "127.0.0.1") {
  const int fd = connectFrom(port, from);
  std::string got;
  if (fd >= 0 && sendAll(fd, request)) {
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  }
  if (fd >= 0) ::close(fd);
  return got;
}

inline const std::string kHealthz = "GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n";

// The two cheap attacks on a server with few threads, kept up until destroyed: connections that send
// their head one byte a second from 127.0.3.x, and kept-alive clients asking for /healthz every
// 1.5 s from 127.0.4.x.
class SlowClients {
 public:
  SlowClients(int port, int slow, int keptAlive) {
    for (int i = 0; i < slow; ++i) slow_.push_back(connectFrom(port, "127.0.3." + std::to_string(i + 1)));
    for (int i = 0; i < keptAlive; ++i) alive_.push_back(connectFrom(port, "127.0.4." + std::to_string(i + 1)));
    dripping_ = std::thread([this] { drip(); });
    asking_ = std::thread([this] { ask(); });
  }
  SlowClients(const SlowClients&) = delete;
  SlowClients& operator=(const SlowClients&) = delete;
  ~SlowClients() {
    stop_ = true;
    dripping_.join();
    asking_.join();
    for (int fd : slow_) ::close(fd);
    for (int fd : alive_) ::close(fd);
  }
  // Kept-alive requests that got no answer.
  int unanswered() const { return unanswered_; }

 private:
  void drip() {
    static constexpr std::string_view kHead = "GET /healthz HTTP/1.1\r\nHost: a-very-long-host-name.example\r\n";
    for (std::size_t at = 0; !stop_; at = (at + 1) % kHead.size()) {
      for (int fd : slow_) ::send(fd, kHead.data() + at, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      pause(std::chrono::seconds(1));
    }
  }
  void ask() {
    const auto gap = std::chrono::milliseconds(1500) / std::max<std::size_t>(1, alive_.size());
    while (!stop_)
      for (int fd : alive_) {
        if (stop_) return;
        if (!sendAll(fd, kHealthz) || statusOf(readAnswer(fd)) != 200) ++unanswered_;
        pause(gap);
      }
  }
  void pause(std::chrono::milliseconds total) {
    for (auto until = std::chrono::steady_clock::now() + total; !stop_ && std::chrono::steady_clock::now() < until;)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  std::vector<int> slow_, alive_;
  std::atomic<bool> stop_{false};
  std::atomic<int> unanswered_{0};
  std::thread dripping_, asking_;
};

}  // namespace party::test
