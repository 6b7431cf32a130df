#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/Service.h"
#include "platform/backend/HttpChannel.h"

namespace party {

class App;

struct BackendError {
  int status = 0;  // the HTTP status; 0 when the server did not answer
  std::string message;
  // One line for the log: status and message.
  std::string report() const;
};

struct LoginRequest {
  std::string customId;
  bool create = false;
  bool wantProfile = false;
};
struct Profile {
  std::string displayName;
};
struct LoginResult {
  bool created = false;
  std::optional<Profile> profile;  // only when asked for and the account has one
};
struct DisplayNameResult {
  std::string displayName;
};
struct StatisticUpdate {
  std::string name;
  int value = 0;
};
struct StatisticsResult {
  std::vector<StatisticUpdate> updated;
};
struct LeaderboardRequest {
  std::string statistic;
  int start = 0;
  int max = 10;
};
struct LeaderboardEntry {
  std::string displayName;
  int position = 0;  // 0-based, counted from the list's head
  int value = 0;
};
struct LeaderboardResult {
  std::vector<LeaderboardEntry> entries;
};
// The logged-in player's own row, wherever it stands in the list.
struct OwnRowResult {
  std::string displayName;
  std::optional<int> rank;  // from 1; none without wins, which keeps a player off the list
  int value = 0;
};

template <class Result>
using OnSuccess = std::function<void(const Result&)>;
using OnError = std::function<void(const BackendError&)>;

// The accounts service's client. Every handler runs on the client's thread. A request that needs
// a login, made while not logged in, is dropped with a log line and calls neither handler.
class Backend : public Service {
 public:
  struct Options {
    HttpConnect connect;                         // httpTo(URL), or offlineHttp() for the silent form
    std::function<std::string()> identityToken;  // the platform sign-in's proof of who plays
    int timeoutMs = 5000;
  };
  Backend(App& app, Options options);
  ~Backend() override;

  void login(const LoginRequest& request, OnSuccess<LoginResult> ok, OnError error);
  void setDisplayName(const std::string& name, OnSuccess<DisplayNameResult> ok, OnError error);
  // Sent with the match ticket last given to setMatchTicket.
  void updateStatistics(const std::vector<StatisticUpdate>& updates, OnSuccess<StatisticsResult> ok, OnError error);
  // Who this player saw finish first, sent with the same match ticket: a win needs three of four.
  void confirmFirst(const std::vector<std::string>& first, std::function<void()> ok, OnError error);
  void leaderboard(const LeaderboardRequest& request, OnSuccess<LeaderboardResult> ok, OnError error);
  void ownRow(const std::string& statistic, OnSuccess<OwnRowResult> ok, OnError error);

  // The room service's signed proof of the last match played in a room of four.
  void setMatchTicket(std::string ticket) { matchTicket_ = std::move(ticket); }
  bool loggedIn() const { return !session_.empty(); }

 private:
  bool refuseWithoutLogin(const char* what);
  // Runs onAnswer with the body of a 200, else the error handler; a 401 also ends the session.
  void call(std::string method, std::string target, nlohmann::json body,
            std::function<void(const nlohmann::json&)> onAnswer, OnError error);

  App& app_;
  Options options_;
  std::unique_ptr<HttpChannel> http_;
  std::string session_;
  std::string matchTicket_;
};

}  // namespace party
