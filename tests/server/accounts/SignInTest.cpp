/*
 * Checks sign-in, login and session tickets over HTTP. Each test walks some of the same chain:
 * sign-in answers with an identity token, loginBody turns that answer into a login request, and
 * the session from login opens the other routes. A test then spoils one link, or moves the clock
 * past its life, and expects a particular status.
 */
#include "tests/server/accounts/ServerFixture.h"

namespace party::test {
namespace {

using nlohmann::json;

// Takes custom_id from the sign-in answer, not from what the test typed, because login wants the
// registered spelling exactly.
json loginBody(const json& signedIn, bool create = true, bool wantProfile = true) {
  return {{"custom_id", signedIn["user"]},
          {"identity_token", signedIn["identity_token"]},
          {"create", create},
          {"want_profile", wantProfile}};
}

TEST_P(Accounts, SignInRegistersAFreeNameThenNeedsItsDeviceKey) {
  const json first = signIn("Ada");
  ASSERT_TRUE(first.contains("device_key"));
  const std::string key = first["device_key"];
  // Base64 text carries 6 bits a character, so 256 bits need 43 of them.
  EXPECT_GE(key.size(), 43u) << "256 random bits";
  EXPECT_FALSE(first["identity_token"].get<std::string>().empty());

  const Answer again = post("/v1/signin", {{"user", "ada"}, {"device_key", key}});
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body["user"], "Ada") << "names are one regardless of case; the first spelling stays";
  EXPECT_FALSE(again.body.contains("device_key"));

  // The name is taken now, so a missing key, a wrong key and a key of the wrong type all get 401,
  // not a second registration.
  EXPECT_EQ(post("/v1/signin", {{"user", "Ada"}}).status, 401);
  EXPECT_EQ(post("/v1/signin", {{"user", "ADA"}, {"device_key", key + "x"}}).status, 401);
  EXPECT_EQ(post("/v1/signin", {{"user", "Ada"}, {"device_key", 42}}).status, 401);
}

TEST_P(Accounts, SignInTakesOnlyValidUserNames) {
  // Lengths 3 and 25 are the ends of the accepted range; 2 and 26 below are the first ones outside
  // it.
  for (const std::string& name : std::vector<std::string>{"abc", "a_b-C9", std::string(25, 'z')}) {
    EXPECT_EQ(post("/v1/signin", {{"user", name}}).status, 200) << name;
  }
  for (const std::string& name :
       std::vector<std::string>{"ab", std::string(26, 'z'), "a b", "tom;--", "<b>x</b>", "\xc3\xa9t\xc3\xa9", ""}) {
    const Answer a = post("/v1/signin", {{"user", name}});
    EXPECT_EQ(a.status, 400) << name;
    EXPECT_TRUE(a.body["error"].is_string());
  }
  EXPECT_EQ(post("/v1/signin", {{"user", 12345}}).status, 400);
  // Goes past the post helper, which can send nothing but valid JSON. No answer counts as status 0
  // and fails the check.
  const auto notJson = client_->Post("/v1/signin", "not json", "application/json");
  EXPECT_EQ(notJson ? notJson->status : 0, 400);
}

TEST_P(Accounts, LoginIsRefusedForAnotherUsersName) {
  const json ada = signIn("Ada");
  // Bob is registered first, so the refusal below is about whose token it is, not about an unknown
  // name.
  signIn("Bob");
  json asBob = loginBody(ada);
  asBob["custom_id"] = "Bob";
  EXPECT_EQ(post("/v1/login", asBob).status, 401);
  asBob["custom_id"] = "ada";
  EXPECT_EQ(post("/v1/login", asBob).status, 401) << "the token names Ada exactly";

  json forged = loginBody(ada);
  std::string token = forged["identity_token"];
  // The swap changes the last character whatever it was: 'A' becomes 'B', anything else becomes
  // 'A'.
  token.back() = token.back() == 'A' ? 'B' : 'A';
  forged["identity_token"] = token;
  EXPECT_EQ(post("/v1/login", forged).status, 401);
  EXPECT_EQ(post("/v1/login", {{"custom_id", "Ada"}}).status, 400);
}

TEST_P(Accounts, IdentityTokensExpire) {
  const json ada = signIn("Ada");
  // The test's clock stands still between calls, so this lands exactly on the end of the token's
  // life, which already counts as expired.
  advance(settings_.identityTokenSeconds * 1000);
  EXPECT_EQ(post("/v1/login", loginBody(ada)).status, 401);
}

TEST_P(Accounts, LoginCreatesWhenAskedAndReturnsTheProfileOnceThereIsOne) {
  const json ada = signIn("Ada");
  // Signing in registers the name but makes no account for login to find; that takes create.
  EXPECT_EQ(post("/v1/login", loginBody(ada, false)).status, 404);

  const Answer created = post("/v1/login", loginBody(ada));
  ASSERT_EQ(created.status, 200) << created.text;
  EXPECT_TRUE(created.body["created"].get<bool>());
  EXPECT_TRUE(created.body["profile"].is_null());
  // At 6 bits a character, 128 bits need 22 characters.
  EXPECT_GE(created.body["session"].get<std::string>().size(), 22u) << "at least 128 random bits";

  EXPECT_EQ(post("/v1/display-name", {{"display_name", "Ada"}}, created.body["session"]).status, 200);
  const Answer again = post("/v1/login", loginBody(ada, false));
  EXPECT_FALSE(again.body["created"].get<bool>());
  EXPECT_EQ(again.body["profile"], (json{{"display_name", "Ada"}}));
  EXPECT_TRUE(post("/v1/login", loginBody(ada, true, false)).body["profile"].is_null()) << "not asked for";
  EXPECT_NE(again.body["session"], created.body["session"]);
}

TEST_P(Accounts, EveryAuthorisedRouteNeedsALiveSessionTicket) {
  const std::string ticket = sessionFor("Ada");
  const auto routes = [&](const std::string& t) {
    return std::vector<int>{post("/v1/display-name", {{"display_name", "Ada"}}, t).status,
                            post("/v1/statistics", {{"updates", json::array()}}, t).status,
                            get("/v1/leaderboard?statistic=Victories&start=0&max=10", t).status};
  };
  const std::vector<int> refused{401, 401, 401};
  EXPECT_EQ(routes(""), refused);
  EXPECT_EQ(routes("not-a-ticket"), refused);
  EXPECT_EQ(routes(ticket + "x"), refused);
  // The 400 is for the empty list of updates, which shows that the request got past the session
  // check.
  EXPECT_EQ(routes(ticket), (std::vector<int>{200, 400, 200}));

  advance(settings_.sessionSeconds * 1000);
  EXPECT_EQ(routes(ticket), refused);
}

TEST_P(Accounts, SecretsNeverReachTheLog) {
  const json ada = signIn("Ada");
  const std::string session = post("/v1/login", loginBody(ada)).body["session"];
  // A refused login is added so that the log is also checked for what a failure writes.
  post("/v1/login", {{"custom_id", "Ada"}, {"identity_token", "forged.token"}});
  // With an empty log the loops below would pass without checking anything.
  ASSERT_FALSE(logLines().empty());
  for (const std::string& line : logLines()) {
    for (const std::string& secret :
         std::vector<std::string>{ada["device_key"].get<std::string>(), ada["identity_token"].get<std::string>(),
                                  session, kIdentityKey, kMatchKey}) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace party::test
