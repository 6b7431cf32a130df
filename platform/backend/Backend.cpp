/*
 * Turns typed account calls into JSON requests and JSON answers into result structs. Login stores
 * the session that later requests carry as their bearer, and the other requests are refused while
 * it is empty. They all go through call, which picks the success or the error handler once a reply
 * is in. The two requests about a match also carry the match ticket as it stands when they are
 * made, so a new ticket must be set first.
 */
#include "platform/backend/Backend.h"

#include <cctype>

#include <fmt/format.h>

#include "platform/app/App.h"

namespace party {

using nlohmann::json;

namespace {
// A missing field, one of another type or a body that is no object all read as an empty string, so
// a malformed answer does not throw here.
std::string text(const json& body, const char* name) {
  const auto it = body.find(name);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Writes every byte outside the kept set as % and two hex digits: "a b" becomes "a%20b". The
// unsigned char matters, since isalnum is undefined for negative values.
std::string encodeQuery(const std::string& value) {
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
      out.push_back(static_cast<char>(c));
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

// Zero stands both for a real 0 and for a field that is missing or no integer; 3.0 is a JSON float
// and so also reads as 0.
int whole(const json& body, const char* name) {
  const auto it = body.find(name);
  return it != body.end() && it->is_number_integer() ? it->get<int>() : 0;
}
}  // namespace

std::string BackendError::report() const {
  if (status == 0) return "no answer from the accounts server" + (message.empty() ? "" : ": " + message);
  return fmt::format("{} {}", status, message);
}

// options_ must stay declared before http_: connect and the timeout are read from the member, as
// the parameter has been moved from by then.
Backend::Backend(App& app, Options options)
    : app_(app),
      options_(std::move(options)),
      http_(options_.connect(app, std::chrono::milliseconds(options_.timeoutMs))) {}

Backend::~Backend() = default;

bool Backend::refuseWithoutLogin(const char* what) {
  if (loggedIn()) return false;
  app_.log().info("backend: {} refused: not logged in", what);
  return true;
}

void Backend::call(std::string method, std::string target, json body, std::function<void(const json&)> onAnswer,
                   OnError error) {
  HttpRequest request{std::move(method), std::move(target), std::move(body), session_};
  http_->send(std::move(request), [this, onAnswer = std::move(onAnswer), error = std::move(error),
                                   sent = session_](const HttpReply& reply) {
    // A 200 whose body is no JSON object counts as an error and reaches the handler as status 200
    // with an empty message.
    if (reply.status == 200 && reply.body.is_object()) return onAnswer(reply.body);
    // Only the session this request was sent with is ended. If it went out under A and a login has
    // since stored B, a late 401 leaves B alone.
    if (reply.status == 401 && !sent.empty() && sent == session_) session_.clear();
    error(BackendError{reply.status, reply.body.is_object() ? text(reply.body, "error") : std::string()});
  });
}

void Backend::login(const LoginRequest& request, OnSuccess<LoginResult> ok, OnError error) {
  const std::string token = options_.identityToken ? options_.identityToken() : std::string();
  json body{{"custom_id", request.customId},
            {"identity_token", token},
            {"create", request.create},
            {"want_profile", request.wantProfile}};
  call(
      "POST", "/v1/login", std::move(body),
      [this, ok = std::move(ok)](const json& answer) {
        // Stored before ok runs, so that handler can at once make requests that need a login.
        session_ = text(answer, "session");
        LoginResult result{answer.value("created", false), std::nullopt};
        if (const auto p = answer.find("profile"); p != answer.end() && p->is_object())
          result.profile = Profile{text(*p, "display_name")};
        ok(result);
      },
      std::move(error));
}

void Backend::setDisplayName(const std::string& name, OnSuccess<DisplayNameResult> ok, OnError error) {
  if (refuseWithoutLogin("display name")) return;
  call(
      "POST", "/v1/display-name", {{"display_name", name}},
      [ok = std::move(ok)](const json& answer) { ok(DisplayNameResult{text(answer, "display_name")}); },
      std::move(error));
}

void Backend::updateStatistics(const std::vector<StatisticUpdate>& updates, OnSuccess<StatisticsResult> ok,
                               OnError error) {
  if (refuseWithoutLogin("statistics update")) return;
  // Starts as an array, so that an empty batch is sent as [] rather than null.
  json list = json::array();
  for (const auto& u : updates) list.push_back({{"name", u.name}, {"value", u.value}});
  call(
      "POST", "/v1/statistics", {{"updates", list}, {"match_ticket", matchTicket_}},
      [ok = std::move(ok)](const json& answer) {
        StatisticsResult result;
        // Entries that are no objects become an empty name and 0 rather than being skipped.
        for (const auto& u : answer.value("updated", json::array()))
          result.updated.push_back({text(u, "name"), whole(u, "value")});
        ok(result);
      },
      std::move(error));
}

void Backend::confirmFirst(const std::vector<std::string>& first, std::function<void()> ok, OnError error) {
  if (refuseWithoutLogin("first-place confirmation")) return;
  call(
      "POST", "/v1/matches/first", {{"match_ticket", matchTicket_}, {"first", first}},
      [ok = std::move(ok)](const json&) { ok(); }, std::move(error));
}

void Backend::leaderboard(const LeaderboardRequest& request, OnSuccess<LeaderboardResult> ok, OnError error) {
  if (refuseWithoutLogin("leaderboard")) return;
  const std::string target = fmt::format("/v1/leaderboard?statistic={}&start={}&max={}", encodeQuery(request.statistic),
                                         request.start, request.max);
  call(
      "GET", target, nullptr,
      [ok = std::move(ok)](const json& answer) {
        LeaderboardResult result;
        for (const auto& e : answer.value("entries", json::array()))
          result.entries.push_back({text(e, "display_name"), whole(e, "position"), whole(e, "value")});
        ok(result);
      },
      std::move(error));
}

void Backend::ownRow(const std::string& statistic, OnSuccess<OwnRowResult> ok, OnError error) {
  if (refuseWithoutLogin("own row")) return;
  call(
      "GET", "/v1/leaderboard/me?statistic=" + encodeQuery(statistic), nullptr,
      [ok = std::move(ok)](const json& answer) {
        OwnRowResult row{text(answer, "display_name"), std::nullopt, whole(answer, "value")};
        // Anything but an integer leaves the rank at nullopt; whole would give 0, which could be
        // taken for a rank.
        if (const auto rank = answer.find("rank"); rank != answer.end() && rank->is_number_integer())
          row.rank = rank->get<int>();
        ok(row);
      },
      std::move(error));
}

}  // namespace party
