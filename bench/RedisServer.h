#pragma once
// A private redis-server for the figures that need one: a free port, a temporary folder, nothing
// kept on disk; stopped and removed when it goes out of scope.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace party::bench {

class RedisServer {
 public:
  RedisServer() = default;
  ~RedisServer();
  RedisServer(const RedisServer&) = delete;
  RedisServer& operator=(const RedisServer&) = delete;

  // Empty when it answers; otherwise why not (redis-server missing, no free port...).
  std::string start();
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_); }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  std::string dir_;
};

}  // namespace party::bench
