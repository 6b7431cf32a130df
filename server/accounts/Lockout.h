#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace party::accounts {

// Failed sign-ins and logins per key: after maxFailures within the window, the key is locked out.
class Lockout {
 public:
  Lockout(int maxFailures, std::int64_t windowMs, std::int64_t lockoutMs)
      : maxFailures_(maxFailures), windowMs_(windowMs), lockoutMs_(lockoutMs) {}
  // 0 when free, else the milliseconds left.
  std::int64_t lockedFor(const std::string& key, std::int64_t nowMs);
  void fail(const std::string& key, std::int64_t nowMs);

 private:
  struct Record {
    int failures = 0;
    std::int64_t first = 0;
    std::int64_t until = 0;
  };

  int maxFailures_;
  std::int64_t windowMs_, lockoutMs_;
  std::mutex mutex_;
  std::unordered_map<std::string, Record> records_;
};

}  // namespace party::accounts
