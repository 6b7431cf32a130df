#pragma once
// Token buckets by key (an address, or one key for a whole server), refilled evenly: what one
// key may do over a window that outlives any connection of it.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace party::rooms {

class RateBuckets {
 public:
  // Up to burst at once, then perSecond.
  RateBuckets(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}

  // Whether the key has a whole token left; takes none.
  bool has(const std::string& key, std::uint64_t nowMs);
  // Takes one; the bucket may go below zero, and must then refill past it.
  void take(const std::string& key, std::uint64_t nowMs);
  // Takes one if there is one.
  bool takeIfAny(const std::string& key, std::uint64_t nowMs);
  // Forgets the keys whose bucket is full again (as good as new); now and then.
  void forgetRested(std::uint64_t nowMs);

 private:
  struct Bucket {
    double tokens;
    std::uint64_t refillMs;
  };
  Bucket& refilled(const std::string& key, std::uint64_t nowMs);
  void refill(Bucket& b, std::uint64_t nowMs) const;

  double perSecond_, burst_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace party::rooms
