#include "server/accounts/SqlStore.h"

#include <map>

#include "server/accounts/Names.h"

namespace party::accounts {

namespace {

// Thrown inside a transaction to leave it, with nothing of it kept.
struct Refused {
  Outcome outcome;
};

// A write that a unique key or a cap may refuse: Conflict or Capped then, with nothing of it kept.
template <class Connection, class Work>
Outcome inTransaction(Connection& c, Work&& work) {
  c.begin();
  try {
    work();
    c.commit();
    return Outcome::Done;
  } catch (const StoreError& e) {
    c.rollback();
    if (e.conflict()) return Outcome::Conflict;
    throw;
  } catch (const Refused& r) {
    c.rollback();
    return r.outcome;
  }
}
std::int64_t number(const std::optional<std::string>& field) {
  return field ? std::stoll(*field) : 0;
}

// One more event against the cap, inside the caller's transaction; past the cap the transaction
// is left with Capped.
void countAgainst(Connection& c, const HourlyCap& cap) {
  if (cap.limit <= 0) return;
  if (number(c.run(Query::CountInHour, {cap.counter, cap.hour}).at(0)[0]) > cap.limit) throw Refused{Outcome::Capped};
}

Account accountFrom(const Row& row, bool created) {
  return {number(row[0]), row[1].value_or(""), created, row[2]};
}

Entry entryFrom(const Row& row, std::int64_t position) {
  return {row[0].value_or(""), position, number(row[1])};
}

// Each change of the key's rule gets a mark of its own, so stored keys follow it once.
constexpr const char* kSkeletonKeys = "display_key:skeleton-fold-skeleton";

// Display names stored under an earlier rule for their key get today's key. Where two such names
// now share a key, the account that took its name first keeps it and the later one loses its name
// (not its wins), as it would be refused today. Keys are cleared before any is set, so a key
// moving from one row to another never meets itself.
void giveDisplayNamesTodaysKeys(Connection& c) {
  c.begin();
  try {
    if (!c.run(Query::HasMark, {kSkeletonKeys}).empty()) return c.rollback();
    std::map<std::string, std::int64_t> holder;  // key -> the first account with it
    std::vector<std::pair<std::int64_t, std::string>> rekeyed;
    for (const Row& row : c.run(Query::NamedAccounts, {})) {
      const std::int64_t id = number(row[0]);
      const std::string key = displayNameKey(row[1].value_or(""));
      const bool first = holder.try_emplace(key, id).second;
      if (first && key == row[2]) continue;
      c.run(Query::ClearDisplayKey, {id});
      if (first)
        rekeyed.emplace_back(id, row[1].value_or(""));
      else
        c.run(Query::ClearDisplayName, {id});
    }
    for (const auto& [id, name] : rekeyed) c.run(Query::SetDisplayName, {name, displayNameKey(name), id});
    c.run(Query::AddMark, {kSkeletonKeys});
    c.commit();
  } catch (const StoreError&) {
    c.rollback();
    throw;
  }
}

// Name, wins and the number of accounts with more wins.
std::optional<Entry> rankedEntry(const std::vector<Row>& rows) {
  if (rows.empty()) return std::nullopt;
  return entryFrom(rows[0], number(rows[0][2]));
}
}  // namespace

SqlStore::SqlStore(int connections, const std::function<std::unique_ptr<Connection>()>& open, PoolWaits waits)
    : pool_(connections, open, std::move(waits)) {
  giveDisplayNamesTodaysKeys(*pool_.lease());
}

std::optional<User> SqlStore::user(const std::string& nameKey) {
  const auto rows = pool_.lease()->run(Query::FindUser, {nameKey});
  if (rows.empty()) return std::nullopt;
  return User{rows[0][0].value_or(""), rows[0][1].value_or("")};
}

Outcome SqlStore::addUser(const std::string& key, const std::string& name, const std::string& deviceHash) {
  try {
    pool_.lease()->run(Query::AddUser, {key, name, deviceHash});
    return Outcome::Done;
  } catch (const StoreError& e) {
    if (e.conflict()) return Outcome::Conflict;
    throw;
  }
}

std::optional<Account> SqlStore::account(const std::string& customId) {
  const auto rows = pool_.lease()->run(Query::FindAccount, {nameKey(customId)});
  if (rows.empty()) return std::nullopt;
  return accountFrom(rows[0], false);
}

Outcome SqlStore::addAccount(const std::string& customId, const HourlyCap& cap) {
  forgetHoursBefore(cap.hour);
  auto c = pool_.lease();
  return inTransaction(*c, [&] {
    // Made by another server a moment ago: that costs this address nothing.
    if (c->run(Query::AddAccount, {nameKey(customId), customId}).empty()) throw Refused{Outcome::Conflict};
    countAgainst(*c, cap);
  });
}

void SqlStore::forgetHoursBefore(std::int64_t hour) {
  std::int64_t from = countsFrom_.load();
  if (hour <= from || !countsFrom_.compare_exchange_strong(from, hour)) return;
  pool_.lease()->run(Query::ForgetHours, {hour});
}

Outcome SqlStore::setDisplayName(std::int64_t account, const std::string& name) {
  try {
    pool_.lease()->run(Query::SetDisplayName, {name, displayNameKey(name), account});
    return Outcome::Done;
  } catch (const StoreError& e) {
    if (e.conflict()) return Outcome::Conflict;
    throw;
  }
}

void SqlStore::addSession(const std::string& ticketHash, std::int64_t account, std::int64_t nowMs,
                          std::int64_t expiresMs) {
  auto c = pool_.lease();
  c->run(Query::DropExpiredSessions, {nowMs});
  c->run(Query::AddSession, {ticketHash, account, expiresMs});
}

std::optional<Session> SqlStore::session(const std::string& ticketHash, std::int64_t nowMs) {
  const auto rows = pool_.lease()->run(Query::FindSession, {ticketHash, nowMs});
  if (rows.empty()) return std::nullopt;
  return Session{accountFrom(rows[0], false), number(rows[0][3])};
}

Outcome SqlStore::addWin(std::int64_t account, const std::string& match, const HourlyCap& cap) {
  forgetHoursBefore(cap.hour);
  auto c = pool_.lease();
  return inTransaction(*c, [&] {
    const auto rows = c->run(Query::AddWin, {account, match});
    countAgainst(*c, cap);
    // The win's own serial number orders equal values by who reached them first.
    const std::int64_t now = number(c->run(Query::CountWin, {number(rows.at(0)[0]), account}).at(0)[0]);
    c->run(Query::CountWinAtLeast, {now});
  });
}

Outcome SqlStore::addReport(const std::string& match, const std::string& reporterKey,
                            const std::vector<std::string>& firstKeys, std::vector<Tally>& tally) {
  auto c = pool_.lease();
  return inTransaction(*c, [&] {
    c->run(Query::AddReporter, {match, reporterKey});
    for (const std::string& named : firstKeys) c->run(Query::AddVote, {match, reporterKey, named});
    tally.clear();
    for (const auto& row : c->run(Query::CountVotes, {match}))
      tally.push_back({row.at(0).value_or(""), static_cast<int>(number(row.at(1)))});
  });
}

std::vector<Entry> SqlStore::leaderboard(std::int64_t start, int max) {
  const auto rows = pool_.lease()->run(Query::Leaderboard, {std::int64_t{max}, start});
  std::vector<Entry> entries;
  entries.reserve(rows.size());
  for (const auto& row : rows) entries.push_back(entryFrom(row, start + static_cast<std::int64_t>(entries.size())));
  return entries;
}

std::optional<Entry> SqlStore::findEntry(const std::string& displayName) {
  return rankedEntry(pool_.lease()->run(Query::FindEntry, {displayNameKey(displayName)}));
}

std::optional<Entry> SqlStore::ownEntry(std::int64_t account) {
  return rankedEntry(pool_.lease()->run(Query::OwnEntry, {account}));
}

}  // namespace party::accounts
