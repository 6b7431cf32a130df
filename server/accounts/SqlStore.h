#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "server/accounts/ConnectionPool.h"
#include "server/accounts/Store.h"

namespace party::accounts {

// The store's rules written once over the shared statements; SQLite and PostgreSQL differ only in
// their connections.
class SqlStore final : public Store {
 public:
  // Brings data stored by older servers up to date before anything else reads it.
  SqlStore(int connections, const std::function<std::unique_ptr<Connection>()>& open, PoolWaits waits = {});

  std::optional<User> user(const std::string& nameKey) override;
  Outcome addUser(const std::string& nameKey, const std::string& name, const std::string& deviceHash) override;
  std::optional<Account> account(const std::string& customId) override;
  Outcome addAccount(const std::string& customId, const HourlyCap& cap) override;
  Outcome setDisplayName(std::int64_t account, const std::string& name) override;
  void addSession(const std::string& ticketHash, std::int64_t account, std::int64_t nowMs,
                  std::int64_t expiresMs) override;
  std::optional<Session> session(const std::string& ticketHash, std::int64_t nowMs) override;
  Outcome addWin(std::int64_t account, const std::string& match, const HourlyCap& cap) override;
  Outcome addReport(const std::string& match, const std::string& reporterKey,
                    const std::vector<std::string>& firstKeys, std::vector<Tally>& tally) override;
  std::vector<Entry> leaderboard(std::int64_t start, int max) override;
  std::optional<Entry> findEntry(const std::string& displayName) override;
  std::optional<Entry> ownEntry(std::int64_t account) override;

 private:
  // Forgets the counts of hours before this one, once an hour.
  void forgetHoursBefore(std::int64_t hour);

  ConnectionPool pool_;
  std::atomic<std::int64_t> countsFrom_{0};
};

}  // namespace party::accounts
