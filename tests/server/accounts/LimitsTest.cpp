#include "tests/server/accounts/RawHttp.h"
#include "tests/server/accounts/ServerFixture.h"

namespace party::test {
namespace {

using nlohmann::json;

// Refused on the headers, before the body is held: a length too large, no length, or compressed.
TEST_P(Accounts, BodiesThatCouldGrowWithoutBoundAreRefusedBeforeTheyAreRead) {
  // Only the headers are sent: a server that waited for the body would never answer.
  const std::string tooLong = rawExchange(server_->port(),
                                          "POST /v1/signin HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                          "Content-Length: 1048576\r\nConnection: close\r\n\r\n");
  // The announced length is 64 times the limit of 16384 bytes, and the status must come from that
  // header alone.
  EXPECT_TRUE(tooLong.starts_with("HTTP/1.1 413")) << tooLong;
  EXPECT_NE(tooLong.find("larger than 16384 bytes"), std::string::npos) << tooLong;

  // The chunk size is hexadecimal, so 10000 announces 65536 bytes, but none follow. The missing
  // length is the reason for the 411.
  const std::string chunked = rawExchange(server_->port(),
                                          "POST /v1/signin HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                                          "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n10000\r\n");
  EXPECT_TRUE(chunked.starts_with("HTTP/1.1 411")) << chunked;

  for (const char* encoding : {"gzip", "br", "deflate"}) {
    // The body is just two bytes, so its size cannot be the cause: it is the encoding that is
    // refused.
    const auto compressed = client_->Post("/v1/signin", {{"Content-Encoding", encoding}}, "{}", "application/json");
    ASSERT_TRUE(compressed) << encoding;
    EXPECT_EQ(compressed->status, 415) << encoding;
  }
  EXPECT_EQ(post("/v1/signin", {{"user", "Ada"}}).status, 200) << "honest requests still pass";
}

// The status of a JSON POST sent from another address than the test's client.
int postFrom(int port, const char* from, const std::string& path, const json& body) {
  const std::string text = body.dump();
  const std::string answer = rawExchange(port,
                                         "POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n" +
                                             "Connection: close\r\nContent-Length: " + std::to_string(text.size()) +
                                             "\r\n\r\n" + text,
                                         from);
  // The status line starts with nine characters of version and space, and the three digits after
  // them are the code. No answer gives 0, which matches no expected status.
  return answer.starts_with("HTTP/1.1 ") ? std::stoi(answer.substr(9, 3)) : 0;
}

TEST_P(Accounts, FailuresElsewhereNeverKeepTheOwnerOut) {
  const std::string key = signIn("Ada")["device_key"];
  const std::string token = signIn("Mallory")["identity_token"];
  // Each round fails twice, once with a wrong key and once with someone else's token. The statuses
  // are not checked here, since they change to 429 once the limit is reached.
  for (int i = 0; i < 2 * settings_.limits.maxFailures; ++i) {
    postFrom(server_->port(), "127.0.0.2", "/v1/signin", {{"user", "Ada"}, {"device_key", "guess"}});
    postFrom(server_->port(), "127.0.0.2", "/v1/login", {{"custom_id", "Ada"}, {"identity_token", token}});
  }
  EXPECT_EQ(postFrom(server_->port(), "127.0.0.2", "/v1/signin", {{"user", "Ada"}, {"device_key", "guess"}}), 429)
      << "the source of the failures is slowed";
  // The owner signs in from the test client's address, which has no failures of its own.
  const json mine = signIn("Ada", key);
  ASSERT_TRUE(mine.contains("identity_token")) << mine.dump();
  EXPECT_EQ(post("/v1/login", {{"custom_id", "Ada"}, {"identity_token", mine["identity_token"]}, {"create", true}}).status,
            200);

  // The attacker's own identity is slowed, whatever address it comes from.
  const json login{{"custom_id", "Ada"}, {"identity_token", token}};
  for (int i = 0; i < settings_.limits.maxFailures; ++i) {
    const std::string from = "127.0.1." + std::to_string(i + 1);
    postFrom(server_->port(), from.c_str(), "/v1/login", login);
  }
  EXPECT_EQ(postFrom(server_->port(), "127.0.2.1", "/v1/login", login), 429);
}

TEST_P(Accounts, FailedSignInsLockTheAddressOutForAWhile) {
  const std::string key = signIn("Ada")["device_key"];
  for (int i = 0; i < settings_.limits.maxFailures; ++i)
    ASSERT_EQ(post("/v1/signin", {{"user", "Ada"}, {"device_key", "guess" + std::to_string(i)}}).status, 401);
  const Answer locked = post("/v1/signin", {{"user", "Ada"}, {"device_key", key}});
  EXPECT_EQ(locked.status, 429) << "even the right key waits";
  // The clock stands still between requests, so the full lockout is still to come, given in
  // seconds.
  EXPECT_EQ(locked.retryAfter, std::to_string(settings_.limits.lockoutMs / 1000));
  // Another name on another route is refused as well, which shows that the address is counted and
  // not just the account.
  EXPECT_EQ(post("/v1/login", {{"custom_id", "Bob"}, {"identity_token", "x"}}).status, 429) << "the address too";

  advance(settings_.limits.lockoutMs);
  EXPECT_EQ(post("/v1/signin", {{"user", "Ada"}, {"device_key", key}}).status, 200);
}

TEST_P(Accounts, FailuresSpreadOverTimeDoNotLockOut) {
  signIn("Ada");
  for (int i = 0; i < 3 * settings_.limits.maxFailures; ++i) {
    ASSERT_EQ(post("/v1/signin", {{"user", "Ada"}, {"device_key", "guess"}}).status, 401) << i;
    // With, say, 5 failures allowed in 60 seconds, the step is 15 seconds: the fifth failure comes
    // when the first is 60 seconds old and no longer counts. The division needs maxFailures to be
    // above 1.
    advance(settings_.limits.failureWindowMs / (settings_.limits.maxFailures - 1));
  }
}

TEST_P(Accounts, FailedLoginsLockOut) {
  for (int i = 0; i < settings_.limits.maxFailures; ++i)
    ASSERT_EQ(post("/v1/login", {{"custom_id", "Ada"}, {"identity_token", "forged"}}).status, 401);
  const Answer locked = post("/v1/login", {{"custom_id", "Ada"}, {"identity_token", "forged"}});
  EXPECT_EQ(locked.status, 429);
  EXPECT_FALSE(locked.retryAfter.empty());
}

TEST_P(Accounts, NewNamesArePacedPerAddress) {
  // Two names may be registered at once, and after that the hourly rate decides.
  restart([](accounts::AccountsSettings& s) { s.limits.registrationBurst = 2; });
  EXPECT_EQ(post("/v1/signin", {{"user", "Ada"}}).status, 200);
  EXPECT_EQ(post("/v1/signin", {{"user", "Bob"}}).status, 200);
  const Answer third = post("/v1/signin", {{"user", "Cyd"}});
  EXPECT_EQ(third.status, 429);
  EXPECT_EQ(third.retryAfter, "180") << "20 an hour: one every 3 minutes";
  // ADA is the same name as Ada, so it fails for want of the device key, with 401, even while new
  // names are held back.
  EXPECT_EQ(post("/v1/signin", {{"user", "ADA"}}).status, 401) << "known names are not registrations";
  advance(180 * 1000);
  EXPECT_EQ(post("/v1/signin", {{"user", "Cyd"}}).status, 200);
}

TEST_P(Accounts, NewAccountsAreCappedPerAddressAndHourOnEveryServer) {
  restart([](accounts::AccountsSettings& s) { s.limits.accountsPerAddressPerHour = 2; });
  sessionFor("Ada");
  advance(59 * 60 * 1000);
  restart([](accounts::AccountsSettings&) {});  // another server on the same database
  sessionFor("Bob");
  const json cyd = signIn("Cyd");
  const auto loginCyd = [&] {
    return post("/v1/login", {{"custom_id", "Cyd"}, {"identity_token", cyd.value("identity_token", "")}, {"create", true}});
  };
  const Answer third = loginCyd();
  EXPECT_EQ(third.status, 429) << third.text;
  EXPECT_EQ(third.retryAfter, "60");
  EXPECT_NE(third.body.value("error", "").find("new accounts"), std::string::npos) << third.text;
  EXPECT_FALSE(sessionFor("Ada").empty()) << "logging into an account made before costs nothing";
  advance(60 * 1000);
  const Answer later = loginCyd();
  EXPECT_EQ(later.status, 200) << later.text;
  EXPECT_EQ(later.body["created"], true);
}

TEST_P(Accounts, RequestsArePacedPerAddressAndWritesPerAccount) {
  restart([](accounts::AccountsSettings& s) {
    // Four requests pass at once and use up the burst. At 2 a second the next place is free after
    // 500 ms, but the header speaks in whole seconds and says 1.
    s.limits.requestsPerSecond = 2;
    s.limits.requestBurst = 4;
  });
  const auto health = [&] { return get("/healthz").status; };
  for (int i = 0; i < 4; ++i) EXPECT_EQ(health(), 200);
  const Answer paced = get("/healthz");
  EXPECT_EQ(paced.status, 429);
  EXPECT_EQ(paced.retryAfter, "1");
  advance(500);
  EXPECT_EQ(health(), 200);

  restart([](accounts::AccountsSettings& s) {
    // Request pacing is off for this half, so a 429 can only come from the write limit.
    s.limits.requestsPerSecond = 0;
    s.limits.writeBurst = 3;
  });
  const std::string t = sessionFor("Ada");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(post("/v1/display-name", {{"display_name", "Ada"}}, t).status, 200);
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "Ada"}}, t).status, 429);
  EXPECT_EQ(get("/v1/leaderboard?statistic=Victories&start=0&max=10", t).status, 200) << "reads are not writes";
  EXPECT_EQ(post("/v1/display-name", {{"display_name", "Bob"}}, sessionFor("Bob")).status, 200) << "per account";
}

}  // namespace
}  // namespace party::test
