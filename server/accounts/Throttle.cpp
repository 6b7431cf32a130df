/*
 * Grants or delays requests from token buckets that refill by the time elapsed at each call, with
 * no timer.
 */
#include "server/accounts/Throttle.h"

#include <algorithm>
#include <cmath>

namespace party::accounts {

namespace {
constexpr std::size_t kPruneAbove = 100000;
}

std::int64_t Throttle::take(const std::string& key, std::int64_t nowMs) {
  if (perSecond_ <= 0) return 0;
  std::lock_guard lock(mutex_);
  if (buckets_.size() > kPruneAbove) prune(nowMs);
  auto [it, added] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
  Bucket& b = it->second;
  b.tokens = std::min(burst_, b.tokens + static_cast<double>(nowMs - b.at) * perSecond_ / 1000.0);
  b.at = nowMs;
  if (b.tokens >= 1.0) {
    b.tokens -= 1.0;
    return 0;
  }
  // With 0.25 tokens at 2 per second, the missing 0.75 takes 375 ms; the floor of 1 keeps a
  // refusal from reading as 0.
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil((1.0 - b.tokens) * 1000.0 / perSecond_)));
}

void Throttle::prune(std::int64_t nowMs) {
  // A bucket that has refilled equals a new one, so dropping it changes no answer.
  std::erase_if(buckets_, [&](const auto& kv) {
    return kv.second.tokens + static_cast<double>(nowMs - kv.second.at) * perSecond_ / 1000.0 >= burst_;
  });
}

}  // namespace party::accounts
