#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace party::accounts {

// A token bucket per key (an address, an account): bursts up to burst, then perSecond.
class Throttle {
 public:
  Throttle(double perSecond, double burst) : perSecond_(perSecond), burst_(burst) {}
  // 0 when the request may go, else the milliseconds until it may.
  std::int64_t take(const std::string& key, std::int64_t nowMs);

 private:
  struct Bucket {
    double tokens;
    std::int64_t at;
  };
  void prune(std::int64_t nowMs);

  double perSecond_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace party::accounts
