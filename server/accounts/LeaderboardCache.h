#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "server/accounts/Store.h"

namespace party::accounts {

// One leaderboard page, with the JSON the API answers it with.
struct LeaderboardPage {
  std::vector<Entry> entries;
  std::string json;
};

// Recent leaderboard pages, so the common reads (the top ten, the top hundred) do not each go to
// the database. A change on this server drops them all; one on another server sharing the
// database shows within maxAgeMs.
class LeaderboardCache {
 public:
  using Page = std::shared_ptr<const LeaderboardPage>;
  explicit LeaderboardCache(std::int64_t maxAgeMs) : maxAgeMs_(maxAgeMs) {}
  Page find(std::int64_t start, int max, std::int64_t nowMs);
  void keep(std::int64_t start, int max, Page page, std::int64_t nowMs, std::uint64_t generation);
  // The generation to pass to keep: a page read before a change must not be kept after it.
  std::uint64_t generation();
  void invalidate();

 private:
  struct Kept {
    Page page;
    std::int64_t at;
  };
  static constexpr std::size_t kMaxPages = 256;

  std::int64_t maxAgeMs_;
  std::mutex mutex_;
  std::uint64_t generation_ = 0;
  std::map<std::pair<std::int64_t, int>, Kept> pages_;
};

}  // namespace party::accounts
