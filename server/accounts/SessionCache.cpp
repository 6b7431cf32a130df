/*
 * Keeps sessions by ticket hash under one mutex; an expired one is removed only when find meets it
 * or the full map is emptied.
 */
#include "server/accounts/SessionCache.h"

namespace party::accounts {

std::optional<Account> SessionCache::find(const std::string& ticketHash, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(ticketHash);
  if (it == sessions_.end()) return std::nullopt;
  // A session expiring exactly now is already over, as in the sessions query.
  if (it->second.expiresMs <= nowMs) {
    sessions_.erase(it);
    return std::nullopt;
  }
  return it->second.account;
}

void SessionCache::keep(const std::string& ticketHash, const Session& session) {
  std::lock_guard lock(mutex_);
  if (sessions_.size() >= kMaxSessions) sessions_.clear();
  sessions_[ticketHash] = session;
}

}  // namespace party::accounts
