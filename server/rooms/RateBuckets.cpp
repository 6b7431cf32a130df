/*
 * Limits how often each key may act, using buckets that are refilled from the elapsed time
 * whenever they are touched, with no timer.
 */
#include "server/rooms/RateBuckets.h"

#include <algorithm>
#include <iterator>

namespace party::rooms {

void RateBuckets::refill(Bucket& b, std::uint64_t nowMs) const {
  // The min keeps the unsigned difference at zero if nowMs is behind the last refill. At 2 tokens
  // per second, 500 ms adds 1 token, up to burst_.
  const std::uint64_t since = nowMs - std::min(nowMs, b.refillMs);
  b.tokens = std::min(burst_, b.tokens + static_cast<double>(since) * perSecond_ / 1000.0);
  b.refillMs = nowMs;
}

RateBuckets::Bucket& RateBuckets::refilled(const std::string& key, std::uint64_t nowMs) {
  Bucket& b = buckets_.try_emplace(key, Bucket{burst_, nowMs}).first->second;
  refill(b, nowMs);
  return b;
}

bool RateBuckets::has(const std::string& key, std::uint64_t nowMs) {
  const auto it = buckets_.find(key);
  // An unknown key counts as a full bucket, without storing one.
  if (it == buckets_.end()) return burst_ >= 1;
  refill(it->second, nowMs);
  return it->second.tokens >= 1;
}

void RateBuckets::take(const std::string& key, std::uint64_t nowMs) {
  refilled(key, nowMs).tokens -= 1;
}

bool RateBuckets::takeIfAny(const std::string& key, std::uint64_t nowMs) {
  Bucket& b = refilled(key, nowMs);
  if (b.tokens < 1) return false;
  b.tokens -= 1;
  return true;
}

void RateBuckets::forgetRested(std::uint64_t nowMs) {
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    refill(it->second, nowMs);
    // erase returns the next iterator, so the loop steps once either way.
    it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
  }
}

}  // namespace party::rooms
