/*
 * Turns a Redis URL into an address and runs Lua scripts over one hiredis connection. eval()
 * connects if needed, loads a script whose digest is unknown, then sends EVALSHA through
 * command(), which turns a failure into a null reply and a text in error_. The methods share
 * context_, digests_ and error_ without a lock, so a link takes one caller at a time.
 */
#include "server/rooms/RedisLink.h"

#include <charconv>

#include <fmt/format.h>

namespace party::rooms {

namespace {
// Takes the whole text or nothing: "6379x" and "" fail. A minus sign is accepted, so callers check
// the range.
bool toInt(std::string_view text, int& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

timeval toTimeval(int ms) {
  return timeval{ms / 1000, (ms % 1000) * 1000};
}
}  // namespace

Result<RedisAddress> parseRedisUrl(std::string_view url) {
  constexpr std::string_view scheme = "redis://";
  // Built before url is cut down, so the message quotes the full input.
  const Failure bad{fmt::format("'{}' is not redis://HOST:PORT[/DB]", url)};
  if (!url.starts_with(scheme)) return bad;
  url.remove_prefix(scheme.size());
  RedisAddress a;
  if (const auto slash = url.find('/'); slash != std::string_view::npos) {
    if (!toInt(url.substr(slash + 1), a.db) || a.db < 0) return bad;
    url = url.substr(0, slash);
  }
  const auto colon = url.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return bad;
  if (!toInt(url.substr(colon + 1), a.port) || a.port <= 0 || a.port > 65535) return bad;
  a.host = std::string(url.substr(0, colon));
  return a;
}

RedisLink::RedisLink(RedisAddress address, int timeoutMs, int retryMs)
    : address_(std::move(address)), timeoutMs_(timeoutMs), retryMs_(retryMs) {}

RedisLink::~RedisLink() {
  if (context_) redisFree(context_);
}

void RedisLink::dropConnection(std::string why) {
  error_ = std::move(why);
  if (context_) redisFree(context_);
  context_ = nullptr;
  // Digests go with the connection: the next server reached may not hold these scripts.
  digests_.clear();
}

bool RedisLink::ensureConnected() {
  if (context_) return true;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastAttempt_ < std::chrono::milliseconds(retryMs_)) return false;  // error_ still says why
  lastAttempt_ = now;
  redisContext* c = redisConnectWithTimeout(address_.host.c_str(), address_.port, toTimeval(timeoutMs_));
  // hiredis can hand back a context even when the connect failed; it carries the reason and must
  // still be freed.
  if (!c || c->err) {
    const std::string why = c ? c->errstr : "out of memory";
    if (c) redisFree(c);
    error_ = fmt::format("cannot reach Redis at {}:{}: {}", address_.host, address_.port, why);
    return false;
  }
  redisSetTimeout(c, toTimeval(timeoutMs_));
  context_ = c;
  if (address_.db != 0 && !command({"SELECT", std::to_string(address_.db)})) return false;
  return true;
}

RedisReply RedisLink::command(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const std::string& a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  RedisReply reply(
      static_cast<redisReply*>(redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data())));
  if (!reply) {
    // Copied first, since dropConnection() frees the context that holds it.
    const std::string why = context_->errstr;
    dropConnection(fmt::format("lost Redis at {}:{}: {}", address_.host, address_.port, why));
    return nullptr;
  }
  if (reply->type == REDIS_REPLY_ERROR) {
    error_ = reply->str;
    return nullptr;
  }
  return reply;
}

RedisReply RedisLink::eval(const std::string& script, const std::vector<std::string>& args) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!ensureConnected()) return nullptr;
    // Keyed by the string's address, not its text, so callers must pass the same long-lived,
    // unchanged string.
    auto digest = digests_.find(&script);
    if (digest == digests_.end()) {
      RedisReply loaded = command({"SCRIPT", "LOAD", script});
      if (!loaded || loaded->type != REDIS_REPLY_STRING) return nullptr;
      digest = digests_.emplace(&script, std::string(loaded->str, loaded->len)).first;
    }
    std::vector<std::string> argv{"EVALSHA", digest->second, "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    if (RedisReply reply = command(argv)) return reply;
    // A Redis that restarted has forgotten the script: send it again.
    if (!context_ || !error_.starts_with("NOSCRIPT")) return nullptr;
    digests_.erase(digest);
  }
  return nullptr;
}

}  // namespace party::rooms
