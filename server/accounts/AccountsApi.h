#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/accounts/Keys.h"
#include "server/accounts/LeaderboardCache.h"
#include "server/accounts/Lockout.h"
#include "server/accounts/SessionCache.h"
#include "server/accounts/Settings.h"
#include "server/accounts/Store.h"
#include "server/accounts/Throttle.h"

namespace party::accounts {

struct Reply {
  Reply(int s = 200, nlohmann::json b = nullptr, std::int64_t retryAfter = 0, std::string t = {})
      : status(s), body(std::move(b)), retryAfterSeconds(retryAfter), text(std::move(t)) {}
  int status;
  nlohmann::json body;
  std::int64_t retryAfterSeconds;  // 429 only
  std::string text;                // when set, the body already as JSON text
};

struct Caller {
  std::string address;
  std::string bearer;  // the session ticket, when the request carried one
};

// The routes' rules, apart from HTTP: each takes the parsed request and answers status and body.
class AccountsApi {
 public:
  AccountsApi(Store& store, Keys keys, const AccountsSettings& settings);

  Reply signIn(const Caller& caller, const nlohmann::json& body);
  Reply login(const Caller& caller, const nlohmann::json& body);
  Reply setDisplayName(const Caller& caller, const nlohmann::json& body);
  // The winner's own +1, and the other players' word on who came first.
  Reply updateStatistics(const Caller& caller, const nlohmann::json& body);
  Reply confirmFirst(const Caller& caller, const nlohmann::json& body);
  // A hosting room server's signed result: its first places are credited, once per match.
  Reply hostedResult(const Caller& caller, const nlohmann::json& body);
  Reply leaderboard(const Caller& caller, const std::string& statistic, const std::string& start,
                    const std::string& max);
  // The caller's own rank, name and wins, wherever it stands in the list.
  Reply ownRow(const Caller& caller, const std::string& statistic);
  std::int64_t nowMs() const;
  // The entries of a page, from the cache when it has them fresh.
  LeaderboardCache::Page page(std::int64_t start, int max);

 private:
  struct Authorized;
  Authorized authorize(const Caller& caller, bool write);
  // A 429 when either key is locked out, else nothing.
  std::optional<Reply> lockedOut(const std::string& address, const std::string& sender);  // sender: the signed-in user, or empty
  Reply report(const Account& reporter, const nlohmann::json& body, const std::vector<std::string>& first);
  void log(const std::string& line) const;
  // Caps count clock hours: the store shares the count with every server on it.
  HourlyCap hourlyCap(std::string counter, std::int64_t limit) const;
  std::int64_t msToNextHour() const;
  Reply failed(int status, const std::string& error, const std::string& address, const std::string& sender);

  Store& store_;
  Keys keys_;
  const AccountsSettings& settings_;
  Lockout lockout_;
  Throttle writes_;
  Throttle registrations_;
  LeaderboardCache pages_;
  SessionCache sessions_;
};

Reply errorReply(int status, const std::string& error, std::int64_t retryAfterMs = 0);

}  // namespace party::accounts
