/*
 * Drives the client Backend against an accounts server running beside it, and checks which handler
 * answers, with what and on which thread. A request takes its two handlers from an Outcome, and
 * waitFor then runs frames until one of them has been called, since answers are delivered during
 * later frames. The order of calls matters: sign-in supplies the identity token for login, and the
 * other requests are refused until login has succeeded. The remaining tests cover refusals by the
 * client, refusals by the server, and a server that cannot be reached.
 */
#include <gmock/gmock.h>

#include "server/tickets/MatchTicket.h"
#include "tests/platform/backend/OnlineFixture.h"

namespace party::test {
namespace {

// Records which handler ran, on which thread, and what it carried.
template <class Result>
struct Outcome {
  std::optional<Result> result;
  std::optional<BackendError> error;
  std::thread::id thread;
  // The handlers keep a pointer to this Outcome, so it must stay in place and outlive the request.
  OnSuccess<Result> ok() {
    return [this](const Result& r) {
      result = r;
      thread = std::this_thread::get_id();
    };
  }
  OnError failed() {
    return [this](const BackendError& e) {
      error = e;
      thread = std::this_thread::get_id();
    };
  }
  // True after success or failure alike, so a test must still check which of the two is set.
  bool done() const { return result || error; }
};

class BackendTest : public OnlineFixture {};

TEST_F(BackendTest, LoginThenDisplayNameThenLeaderboardOnTheClientsThread) {
  // Sign-in is added before the backend, because addBackend looks for the service once, when it
  // wires up the identity token.
  auto& signIn = addSignIn("Ada");
  auto& backend = addBackend();
  std::optional<bool> signedIn;
  signIn.authenticate([&](bool ok) { signedIn = ok; });
  ASSERT_TRUE(waitFor([&] { return signedIn.has_value(); }));

  Outcome<LoginResult> login;
  backend.login({"Ada", true, true}, login.ok(), login.failed());
  EXPECT_FALSE(login.done()) << "never inside the call";
  ASSERT_TRUE(waitFor([&] { return login.done(); }));
  // The report is evaluated only when the assertion fails, and then done() has already established
  // that error is set.
  ASSERT_TRUE(login.result) << login.error->report();
  EXPECT_TRUE(login.result->created);
  // No display name has been set yet. The second login, further down, does return a profile.
  EXPECT_FALSE(login.result->profile);
  EXPECT_EQ(login.thread, clientThread_);

  Outcome<DisplayNameResult> name;
  backend.setDisplayName("Ada", name.ok(), name.failed());
  ASSERT_TRUE(waitFor([&] { return name.done(); }));
  EXPECT_EQ(name.result->displayName, "Ada");
  EXPECT_EQ(name.thread, clientThread_);

  Outcome<StatisticsResult> win;
  const std::string ticket =
      tickets::mintMatchTicket({"m1", "Room3", {"Ada", "Bob", "Cyd", "Dee"}, 4'000'000'000}, kMatchKey);
  // The ticket is signed with the key given to the fixture's server and names the four players. It
  // has to be set before the statistics update, which is refused with 403 without one.
  backend.setMatchTicket(ticket);
  backend.updateStatistics({{"Victories", 1}}, win.ok(), win.failed());
  ASSERT_TRUE(waitFor([&] { return win.done(); }));
  ASSERT_TRUE(win.result) << win.error->report();
  // A win needs three players to agree. Ada's own report is the first, and Bob and Cyd make up the
  // number, so Dee is not needed.
  for (const char* other : {"Bob", "Cyd"}) confirmFirst(other, ticket, "Ada");

  Outcome<LeaderboardResult> top;
  backend.leaderboard({"Victories", 0, 10}, top.ok(), top.failed());
  ASSERT_TRUE(waitFor([&] { return top.done(); }));
  ASSERT_EQ(top.result->entries.size(), 1u);
  EXPECT_EQ(top.result->entries[0].displayName, "Ada");
  // Positions count from zero.
  EXPECT_EQ(top.result->entries[0].position, 0);
  EXPECT_EQ(top.result->entries[0].value, 1);
  EXPECT_EQ(top.thread, clientThread_);

  Outcome<LoginResult> again;
  backend.login({"Ada", true, true}, again.ok(), again.failed());
  ASSERT_TRUE(waitFor([&] { return again.done(); }));
  // The create flag is set again, but the account exists by now, so nothing is created.
  EXPECT_FALSE(again.result->created);
  ASSERT_TRUE(again.result->profile);
  EXPECT_EQ(again.result->profile->displayName, "Ada");
}

TEST_F(BackendTest, RequestsWhileNotLoggedInCallNeitherHandler) {
  auto& backend = addBackend();
  int calls = 0;
  // The generic parameter lets one lambda stand in for the success and error handlers of all three
  // requests.
  const auto count = [&](const auto&) { ++calls; };
  backend.setDisplayName("Ada", count, count);
  backend.updateStatistics({{"Victories", 1}}, count, count);
  backend.leaderboard({"Victories", 0, 10}, count, count);
  // Frames pass before the check so that a handler put off to a later frame would be counted too.
  frames(30);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(logged("backend: leaderboard refused: not logged in"));
}

TEST_F(BackendTest, ServerRefusalsReachTheErrorHandlerWithTheirReport) {
  signInAndLogIn("Ada");
  auto& backend = app().get<Backend>();
  Outcome<LeaderboardResult> tooMany;
  // A page of 101 is one more than the server accepts.
  backend.leaderboard({"Victories", 0, 101}, tooMany.ok(), tooMany.failed());
  Outcome<StatisticsResult> noTicket;
  backend.updateStatistics({{"Victories", 1}}, noTicket.ok(), noTicket.failed());
  Outcome<LoginResult> asBob;
  backend.login({"Bob", true, true}, asBob.ok(), asBob.failed());
  // The three requests are under way together, so each has its own Outcome and the wait covers
  // them all.
  ASSERT_TRUE(waitFor([&] { return tooMany.done() && noTicket.done() && asBob.done(); }));
  EXPECT_EQ(tooMany.error->status, 400);
  EXPECT_EQ(tooMany.error->report(), "400 max must be from 1 to 100");
  EXPECT_EQ(noTicket.error->status, 403);
  EXPECT_EQ(asBob.error->status, 401) << "the identity token names Ada";
  EXPECT_EQ(asBob.thread, clientThread_);
}

struct BackendNoServer : BackendTest, ::testing::WithParamInterface<NoServer> {};

TEST_P(BackendNoServer, IsAnErrorWithNoStatusOnALaterFrame) {
  // Without a sign-in service the backend gets no identity token, which does not matter here
  // because no server answers.
  auto& backend = addBackend(noServer(GetParam()));
  Outcome<LoginResult> login;
  backend.login({"Ada", true, true}, login.ok(), login.failed());
  EXPECT_FALSE(login.done()) << "never inside the call";
  ASSERT_TRUE(waitFor([&] { return login.done(); }));
  ASSERT_TRUE(login.error);
  // Zero separates a missing answer from a refusal, which carries an HTTP status such as 400 or
  // 403.
  EXPECT_EQ(login.error->status, 0);
  EXPECT_THAT(login.error->report(), ::testing::HasSubstr("no answer"));
  EXPECT_EQ(login.thread, clientThread_);
  EXPECT_FALSE(backend.loggedIn());
}

INSTANTIATE_TEST_SUITE_P(Kinds, BackendNoServer,
                         ::testing::Values(NoServer::Unreachable, NoServer::Silent),
                         [](const auto& p) { return p.param == NoServer::Silent ? "Silent" : "Unreachable"; });

}  // namespace
}  // namespace party::test
