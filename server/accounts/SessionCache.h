#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/accounts/Store.h"

namespace party::accounts {

// Sessions already looked up, by ticket hash, until they expire: a session never changes once
// made, so every authorised request need not ask the database again.
class SessionCache {
 public:
  std::optional<Account> find(const std::string& ticketHash, std::int64_t nowMs);
  void keep(const std::string& ticketHash, const Session& session);

 private:
  static constexpr std::size_t kMaxSessions = 100000;
  std::mutex mutex_;
  std::unordered_map<std::string, Session> sessions_;
};

}  // namespace party::accounts
