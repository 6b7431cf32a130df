#pragma once
// One connection to Redis that runs the directory's scripts: reconnects on the next call after a
// failure, at most once per retry interval, so a Redis that is away costs its callers little time.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <hiredis/hiredis.h>

#include "platform/base/Result.h"

namespace party::rooms {

struct RedisAddress {
  std::string host;
  int port = 6379;
  int db = 0;
};
// redis://HOST:PORT[/DB].
Result<RedisAddress> parseRedisUrl(std::string_view url);

struct ReplyFree {
  void operator()(redisReply* r) const { freeReplyObject(r); }
};
using RedisReply = std::unique_ptr<redisReply, ReplyFree>;

class RedisLink {
 public:
  RedisLink(RedisAddress address, int timeoutMs, int retryMs);
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

  // Runs a script (sent once per connection, then by its digest). Null, with error() telling why,
  // when Redis cannot be reached or the script failed.
  RedisReply eval(const std::string& script, const std::vector<std::string>& args);
  const std::string& error() const { return error_; }

 private:
  bool ensureConnected();
  void dropConnection(std::string why);
  RedisReply command(const std::vector<std::string>& args);

  RedisAddress address_;
  int timeoutMs_, retryMs_;
  redisContext* context_ = nullptr;
  std::chrono::steady_clock::time_point lastAttempt_{};
  std::map<const std::string*, std::string> digests_;  // script -> its SHA1 on this connection
  std::string error_;
};

}  // namespace party::rooms
