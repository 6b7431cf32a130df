#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/accounts/Keys.h"
#include "server/metrics/Registry.h"

namespace party::accounts {

struct Limits {
  double requestsPerSecond = 50;  // per address, every route; 0 or less: no limit
  double requestBurst = 100;
  double writesPerSecond = 1;  // per account: display name and statistics
  double writeBurst = 10;
  double registrationsPerHour = 20;  // new user names per address
  double registrationBurst = 20;
  // Kept in the database, per clock hour, so every server sharing it counts together. No honest
  // match is shorter than two minutes, and a household makes few accounts.
  std::int64_t winsPerAccountPerHour = 30;
  std::int64_t accountsPerAddressPerHour = 20;
  int maxFailures = 5;  // sign-in and login failures, per address and per signed-in sender, before a lockout
  std::int64_t failureWindowMs = 10 * 60 * 1000;
  std::int64_t lockoutMs = 5 * 60 * 1000;
};

// What one connection may take of the server: a client that is slow to send its request, idle
// between requests, or slow to read its answer is let go, and no address may hold many.
struct ConnectionLimits {
  std::int64_t headerMs = 5000;  // from the opening (or a request's first byte) to its blank line
  std::int64_t bodyMs = 10000;   // from the blank line to the body's last byte
  std::int64_t idleMs = 30000;   // a kept-alive connection between requests
  std::int64_t writeMs = 10000;  // to take an answer
  int perAddress = 256;
  int total = 10000;
  int backlog = 1024;
  std::size_t waiting = 1024;  // complete requests waiting for a worker; past it, 503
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
  int threads = 16;                        // workers that run the handlers; connections hold none
  ConnectionLimits connections;
  Limits limits;
  std::function<std::int64_t()> nowMs;        // Unix milliseconds; empty: the system clock
  std::function<void(std::string_view)> log;  // empty: standard error
  metrics::Registry* metrics = nullptr;       // empty: nothing counted
};

}  // namespace party::accounts
