/*
 * Holds pages by start and length under one mutex. A caller takes generation() before it reads the
 * database and hands it to keep(), which drops the page if invalidate() ran in between.
 */
#include "server/accounts/LeaderboardCache.h"

namespace party::accounts {

LeaderboardCache::Page LeaderboardCache::find(std::int64_t start, int max, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  const auto it = pages_.find({start, max});
  // A clock set back also counts as a miss, or a page could outlive its age limit.
  if (it == pages_.end() || nowMs - it->second.at >= maxAgeMs_ || nowMs < it->second.at) return nullptr;
  return it->second.page;
}

void LeaderboardCache::keep(std::int64_t start, int max, Page page, std::int64_t nowMs, std::uint64_t generation) {
  std::lock_guard lock(mutex_);
  if (generation != generation_ || maxAgeMs_ <= 0) return;
  if (pages_.size() >= kMaxPages) pages_.clear();
  pages_[{start, max}] = Kept{std::move(page), nowMs};
}

std::uint64_t LeaderboardCache::generation() {
  std::lock_guard lock(mutex_);
  return generation_;
}

void LeaderboardCache::invalidate() {
  std::lock_guard lock(mutex_);
  ++generation_;
  pages_.clear();
}

}  // namespace party::accounts
