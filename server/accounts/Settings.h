#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/accounts/Keys.h"

namespace party::accounts {

struct Limits {
  double requestsPerSecond = 50;  // per address, every route; 0 or less: no limit
  double requestBurst = 100;
  double writesPerSecond = 1;  // per account: display name and statistics
  double writeBurst = 10;
  double registrationsPerHour = 20;  // new user names per address
  double registrationBurst = 20;
  int maxFailures = 5;  // sign-in and login failures, per address and per signed-in sender, before a lockout
  std::int64_t failureWindowMs = 10 * 60 * 1000;
  std::int64_t lockoutMs = 5 * 60 * 1000;
};

struct AccountsSettings {
  std::string bind = "127.0.0.1";
  int port = 0;    // 0: a free port
  std::string db;  // see openStore
  std::filesystem::path dataDir;
  std::optional<Keys> keys;        // empty: the keys file
  std::filesystem::path keysFile;  // empty: accounts-keys.json in the data folder
  std::int64_t identityTokenSeconds = 300;
  std::int64_t sessionSeconds = 24 * 60 * 60;
  std::int64_t leaderboardCacheMs = 1000;  // how old a cached leaderboard page may be; 0: no cache
  int threads = 16;                        // each keep-alive connection holds one while it is open
  Limits limits;
  std::function<std::int64_t()> nowMs;        // Unix milliseconds; empty: the system clock
  std::function<void(std::string_view)> log;  // empty: standard error
};

}  // namespace party::accounts
