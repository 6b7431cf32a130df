#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace party::accounts {

struct User {
  std::string name;        // as first registered
  std::string deviceHash;  // hex SHA-256 of the device key
};

struct Account {
  std::int64_t id = 0;
  std::string customId;
  bool created = false;
  std::optional<std::string> displayName;
};

struct Entry {
  std::string displayName;
  std::int64_t position = 0;  // 0-based
  std::int64_t value = 0;
};

struct Session {
  Account account;
  std::int64_t expiresMs = 0;
};

enum class Outcome { Done, Conflict, Capped };

// A count the store keeps per clock hour (Unix time / 3600 s), shared by every server on it: at most
// limit events of counter in one hour.
struct HourlyCap {
  std::string counter;
  std::int64_t hour = 0;
  std::int64_t limit = 0;  // 0 or less: no cap
};

// How many of a match's reports name one player first.
struct Tally {
  std::string nameKey;
  int votes = 0;
};

// Where the accounts live. Names are matched through their key (case folded); every method is
// safe to call from several threads.
class Store {
 public:
  virtual ~Store() = default;
  virtual std::optional<User> user(const std::string& nameKey) = 0;
  virtual Outcome addUser(const std::string& nameKey, const std::string& name, const std::string& deviceHash) = 0;
  virtual std::optional<Account> account(const std::string& customId) = 0;
  // Conflict: it exists already. Capped: making it would pass the cap, and nothing is made.
  virtual Outcome addAccount(const std::string& customId, const HourlyCap& cap) = 0;
  // Conflict: another account has this display name, regardless of case.
  virtual Outcome setDisplayName(std::int64_t account, const std::string& name) = 0;
  // Also forgets the sessions expired by now.
  virtual void addSession(const std::string& ticketHash, std::int64_t account, std::int64_t nowMs,
                          std::int64_t expiresMs) = 0;
  virtual std::optional<Session> session(const std::string& ticketHash, std::int64_t nowMs) = 0;
  // Conflict: this account's win for this match is already counted. Capped: crediting it would
  // pass the account's cap, and it is not credited.
  virtual Outcome addWin(std::int64_t account, const std::string& match, const HourlyCap& cap) = 0;
  // Records who a match's player says came first, and answers every name's votes so far.
  // Conflict: this player has already reported this match.
  virtual Outcome addReport(const std::string& match, const std::string& reporterKey,
                            const std::vector<std::string>& firstKeys, std::vector<Tally>& tally) = 0;
  // Most wins first; equal values in the order they were reached.
  virtual std::vector<Entry> leaderboard(std::int64_t start, int max) = 0;
  // A ranked account's row, nothing for one without wins. Its position is the number of accounts
  // with more wins: equal values share the position of the first of them in the list.
  virtual std::optional<Entry> findEntry(const std::string& displayName) = 0;
  // The same for any account, with or without wins.
  virtual std::optional<Entry> ownEntry(std::int64_t account) = 0;
};

}  // namespace party::accounts
