#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace party::accounts {

// Every statement the stores run; each connection prepares them all once when it opens.
enum class Query {
  FindUser,
  AddUser,
  FindAccount,
  AddAccount,
  SetDisplayName,
  AddSession,
  DropExpiredSessions,
  FindSession,
  AddWin,
  CountWin,
  CountWinAtLeast,
  Leaderboard,
  FindEntry,
  OwnEntry,
  AddReporter,
  AddVote,
  CountVotes,
  HasMark,
  AddMark,
  NamedAccounts,
  ClearDisplayKey,
  ClearDisplayName,
  CountInHour,
  ForgetHours,
};
inline constexpr int kQueryCount = static_cast<int>(Query::ForgetHours) + 1;

using Value = std::variant<std::int64_t, std::string>;
using Row = std::vector<std::optional<std::string>>;

class StoreError : public std::runtime_error {
 public:
  StoreError(const std::string& what, bool conflict) : std::runtime_error(what), conflict_(conflict) {}
  // A unique constraint refused the write.
  bool conflict() const { return conflict_; }

 private:
  bool conflict_;
};

// One database connection with the statements prepared. Not thread-safe: the pool hands each
// to one thread at a time.
class Connection {
 public:
  virtual ~Connection() = default;
  // Throws StoreError.
  virtual std::vector<Row> run(Query query, const std::vector<Value>& params) = 0;
  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
};

}  // namespace party::accounts
