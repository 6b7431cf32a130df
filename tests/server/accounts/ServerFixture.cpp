/*
 * Gives each test a running accounts server and the HTTP calls to use it. SetUp chooses the
 * database from the test's parameter and fills settings_, then restart starts the server and a
 * client for its URL. The sign-in helpers go through post, which, like get, turns the HTTP result
 * into an Answer. The settings hold callbacks that read now_ and write log_ through this fixture,
 * and log_ is destroyed before server_, so TearDown drops the server first.
 */
#include "tests/server/accounts/ServerFixture.h"

#include "server/tickets/MatchTicket.h"
#include "tests/server/accounts/TestPostgres.h"

namespace party::test {

using nlohmann::json;

void ServerFixture::SetUp() {
  if (GetParam() == "PostgreSQL") {
    TestPostgres* pg = TestPostgres::get();
    if (!pg) GTEST_SKIP() << "PostgreSQL binaries not found; set PARTY_PG_BIN to run these";
    db_ = pg->freshDatabase();
  } else {
    db_ = "sqlite:" + (dir_.path() / "accounts.sqlite").string();
  }
  settings_.db = db_;
  settings_.dataDir = dir_.path();
  settings_.threads = 4;
  settings_.keys = accounts::Keys{kIdentityKey, kMatchKey};
  settings_.nowMs = [this] { return now_.load(); };
  // The view is copied into a string under the mutex, because lines can arrive while the test
  // reads them through logLines.
  settings_.log = [this](std::string_view line) {
    std::lock_guard lock(logMutex_);
    log_.emplace_back(line);
  };
  restart([](auto&) {});
}

void ServerFixture::restart(const std::function<void(accounts::AccountsSettings&)>& change) {
  // The old server is gone before the next one opens the same database. Changes made to settings_
  // stay for later restarts.
  client_.reset();
  server_.reset();
  change(settings_);
  server_ = std::make_unique<accounts::AccountsServer>(settings_);
  ASSERT_TRUE(server_->start());
  client_ = std::make_unique<httplib::Client>(server_->url());
}

namespace {
Answer answerOf(const httplib::Result& r) {
  if (!r) return {};
  // Parsing without exceptions lets an HTML page through as a discarded value, with its source
  // still in text.
  Answer a{r->status, json::parse(r->body, nullptr, false), r->get_header_value("Retry-After"), r->body};
  return a;
}
httplib::Headers headersFor(const std::string& ticket) {
  if (ticket.empty()) return {};
  return {{"Authorization", "Bearer " + ticket}};
}
}  // namespace

Answer ServerFixture::post(const std::string& path, const json& body, const std::string& ticket) {
  return answerOf(client_->Post(path, headersFor(ticket), body.dump(), "application/json"));
}

Answer ServerFixture::get(const std::string& pathAndQuery, const std::string& ticket) {
  return answerOf(client_->Get(pathAndQuery, headersFor(ticket)));
}

json ServerFixture::signIn(const std::string& user, const std::string& deviceKey) {
  json body{{"user", user}};
  if (!deviceKey.empty()) body["device_key"] = deviceKey;
  return post("/v1/signin", body).body;
}

std::string ServerFixture::sessionFor(const std::string& user) {
  // A device key comes back when a name is registered, so it is kept here for the user's next
  // sign-in.
  auto known = deviceKeys_.find(user);
  const json in = signIn(user, known == deviceKeys_.end() ? "" : known->second);
  if (in.contains("device_key")) deviceKeys_[user] = in["device_key"];
  const Answer a = post("/v1/login", {{"custom_id", in.value("user", user)},
                                      {"identity_token", in.value("identity_token", "")},
                                      {"create", true},
                                      {"want_profile", true}});
  EXPECT_EQ(a.status, 200) << a.text;
  return a.body.value("session", "");
}

std::string ServerFixture::matchTicket(const std::string& match, const std::vector<std::string>& players,
                                       std::string key) {
  // The clock is in milliseconds and the expiry in seconds: 1'800'000'000'000 gives 1'800'000'000
  // + 3600, one hour ahead.
  return tickets::mintMatchTicket({match, "Room1", players, now_ / 1000 + 3600}, key);
}

std::vector<std::string> ServerFixture::logLines() {
  std::lock_guard lock(logMutex_);
  return log_;
}

INSTANTIATE_TEST_SUITE_P(Stores, Accounts, ::testing::Values("SQLite", "PostgreSQL"),
                         [](const auto& param) { return param.param; });

}  // namespace party::test
