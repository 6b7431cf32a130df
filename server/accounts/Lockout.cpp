/*
 * Counts failures per key in a window that starts at the first one and does not slide.
 */
#include "server/accounts/Lockout.h"

namespace party::accounts {

namespace {
constexpr std::size_t kPruneAbove = 100000;
}

std::int64_t Lockout::lockedFor(const std::string& key, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  const auto it = records_.find(key);
  return it == records_.end() || it->second.until <= nowMs ? 0 : it->second.until - nowMs;
}

void Lockout::fail(const std::string& key, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  // A record goes only once both its lockout and its window are over.
  if (records_.size() > kPruneAbove)
    std::erase_if(records_,
                  [&](const auto& kv) { return kv.second.until <= nowMs && kv.second.first + windowMs_ <= nowMs; });
  Record& r = records_[key];
  // A new window carries until over, so a lockout still running is not cut short.
  if (r.failures == 0 || r.first + windowMs_ <= nowMs) r = Record{0, nowMs, r.until};
  if (++r.failures >= maxFailures_) {
    r.until = nowMs + lockoutMs_;
    r.failures = 0;
  }
}

}  // namespace party::accounts
