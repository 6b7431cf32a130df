/*
 * Runs a client against a real accounts server in the same process and checks what the leaderboard
 * screen shows. The fixture starts the server, signs in three witnesses and places wins over HTTP
 * with signed match tickets; the client logs in, a menu button opens the screen, and frames run
 * until the answers are in. A player's account is signed in before wins are placed for it, and the
 * wins are placed before the screen opens.
 */
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "game/services/ClassificaOnline.h"
#include "platform/animation/AnimationController.h"
#include "platform/backend/Backend.h"
#include "platform/scene/Scene.h"
#include "server/accounts/AccountsServer.h"
#include "server/tickets/MatchTicket.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using nlohmann::json;

// The server is given this key and wins() signs its tickets with it, so both must use the same
// one.
const std::string kMatchKey = "match-key-for-board-tests-0000000";

// The signed-in client "Ada" in the main menu beside an accounts server whose wins the test
// places: three witnesses of a match name its winner first.
class LeaderboardScreen : public ::testing::Test {
 protected:
  LeaderboardScreen() {
    accounts::AccountsSettings s;
    s.dataDir = serverDir_.path();
    s.threads = 2;
    s.keys = accounts::Keys{"identity-key-for-board-tests-0000", kMatchKey};
    // The first test alone sends over a hundred posts in one go, 72 of them win reports (24
    // matches by 3 witnesses), so the limits are set to 0 here.
    s.limits.requestsPerSecond = 0;
    s.limits.writesPerSecond = 0;
    s.limits.registrationsPerHour = 0;
    s.leaderboardCacheMs = 0;
    s.log = [](std::string_view) {};
    server_ = std::make_unique<accounts::AccountsServer>(s);
    // EXPECT, since the ASSERT macros return from the function and do not compile in a
    // constructor.
    EXPECT_TRUE(server_->start());
    http_ = std::make_unique<httplib::Client>(server_->url());
    for (const char* w : {"Wit1", "Wit2", "Wit3"}) witnesses_.push_back(session(w, false));
  }
  ~LeaderboardScreen() override { client_.app.reset(); }

  // A failed request marks the test as failed and returns an empty object, so callers that read
  // with value() get their default instead of an exception.
  json post(const std::string& path, const json& body, const std::string& session = {}) {
    httplib::Headers h;
    if (!session.empty()) h.emplace("Authorization", "Bearer " + session);
    const auto r = http_->Post(path, h, body.dump(), "application/json");
    EXPECT_TRUE(r && r->status == 200) << path << ": " << (r ? r->body : "no answer");
    return r && r->status == 200 ? json::parse(r->body) : json::object();
  }
  // Signing in yields an identity token, which the login exchanges for the session that later
  // posts carry as bearer. Witnesses skip the display name.
  std::string session(const std::string& user, bool named = true) {
    const json in = post("/v1/signin", {{"user", user}});
    const std::string s =
        post("/v1/login", {{"custom_id", user}, {"identity_token", in.value("identity_token", "")}, {"create", true}})
            .value("session", "");
    if (named) post("/v1/display-name", {{"display_name", user}}, s);
    return s;
  }
  // Each win is a match of its own: wins("P01", 3) mints P01-0 to P01-2 and has the three
  // witnesses report P01 first, nine posts. Numbering starts at 0, so a second call for one player
  // would repeat its match ids.
  void wins(const std::string& player, int n) {
    for (int i = 0; i < n; ++i) {
      const std::string ticket = tickets::mintMatchTicket(
          {player + "-" + std::to_string(i), "Room1", {player, "Wit1", "Wit2", "Wit3"}, std::time(nullptr) + 3600},
          kMatchKey);
      for (const std::string& w : witnesses_)
        post("/v1/matches/first", {{"match_ticket", ticket}, {"first", {player}}}, w);
    }
  }

  void startAda() {
    content::GameClientOptions o;
    o.app = test::testOptions(clientDir_.path());
    o.accountsUrl = server_->url();
    o.userName = "Ada";
    client_ = content::makeGameClient(std::move(o));
    client_.app->device().setReachableOverride(true);
    ASSERT_TRUE(waitFor([&] { return client_.app->get<Backend>().loggedIn(); })) << "Ada logs in to the leaderboard";
  }
  // Runs frames with a 1 ms pause, which gives the server's threads time to answer; a condition
  // that stays false is given up after 5000 rounds, at least 5 s.
  bool waitFor(const std::function<bool()>& cond) {
    for (int i = 0; i < 5000 && !cond(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      client_.app->frame();
    }
    return cond();
  }
  ClassificaOnline& board() { return *client_.match->object().get<ClassificaOnline>(); }
  AnimationController& screens() { return *client_.app->scene().find("Canvas")->get<AnimationController>(); }
  AnimationController& panels() { return *client_.match->interface().GraficaMenu.CameraUI->get<AnimationController>(); }
  std::string noWins() { return client_.app->scene().find("NessunaVittoria")->get<UIText>()->text; }
  void press(const char* name) { client_.app->scene().find(name)->get<Button>()->click(); }
  std::vector<std::string> column(const std::array<Ref<UIText>, 10>& texts) {
    std::vector<std::string> out;
    for (const auto& t : texts) out.push_back(t->text);
    return out;
  }
  std::vector<std::string> ownRow() {
    return {board().PosizionePropria->text, board().NicknameProprio->text, board().PunteggioProprio->text};
  }
  // Opens the screen from the menu and waits for both answers (the own row comes second).
  void open(const std::function<bool()>& answered) {
    // The condition passed in must be false on a blank screen, or the wait would end before an
    // answer.
    press("BottoneClassifica");
    EXPECT_TRUE(panels().getBool("Classifica"));
    EXPECT_FALSE(screens().getBool("Home")) << "the menu's controls make way";
    ASSERT_TRUE(waitFor(answered));
    for (int i = 0; i < 20; ++i) client_.app->frame();  // nothing more arrives
  }

  test::TempDir serverDir_, clientDir_;
  std::unique_ptr<accounts::AccountsServer> server_;
  std::unique_ptr<httplib::Client> http_;
  std::vector<std::string> witnesses_;
  content::GameClient client_;
};

// P01 has 3 wins, P02 to P11 have 2 and Ada has 1: the list ends at P10, P11 falls just below it
// and Ada is 12th.
TEST_F(LeaderboardScreen, ShowsTheTopTenAndTheOwnRowBelowThemThenClosesBlank) {
  std::vector<std::string> names;
  for (int k = 1; k <= 11; ++k) {
    names.push_back(fmt::format("P{:02}", k));
    session(names.back());
    wins(names.back(), k == 1 ? 3 : 2);  // equal values in the order they were reached
  }
  startAda();
  wins("Ada", 1);
  open([&] { return board().PosizionePropria->text != "-"; });

  EXPECT_EQ(column(board().Nickname), std::vector<std::string>(names.begin(), names.begin() + 10));
  EXPECT_EQ(column(board().Punteggio), (std::vector<std::string>{"3", "2", "2", "2", "2", "2", "2", "2", "2", "2"}));
  EXPECT_EQ(ownRow(), (std::vector<std::string>{"12°", "Ada", "1"})) << "wherever the player stands";
  EXPECT_FALSE(board().ErroreCaricamentoClassifica->activeSelf());

  press("ChiudiClassifica");
  EXPECT_FALSE(panels().getBool("Classifica"));
  EXPECT_TRUE(screens().getBool("Home"));
  EXPECT_EQ(column(board().Nickname), std::vector<std::string>(10, "-"));
  EXPECT_EQ(column(board().Punteggio), std::vector<std::string>(10, "-"));
  EXPECT_EQ(ownRow(), std::vector<std::string>(3, "-"));
}

TEST_F(LeaderboardScreen, FewerThanTenAndNoWinsOfOnesOwnLeaveDashes) {
  for (const char* n : {"Bob", "Cyd"}) {
    session(n);
    wins(n, 1);
  }
  startAda();
  // The second row is awaited, as Ada's own row keeps its dashes here and could not show that an
  // answer came.
  open([&] { return board().Nickname[1]->text != "-"; });
  EXPECT_EQ(column(board().Nickname), (std::vector<std::string>{"Bob", "Cyd", "-", "-", "-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(ownRow(), std::vector<std::string>(3, "-")) << "a player without wins is not on the list";
  EXPECT_EQ(noWins(), "") << "there are wins to show";
}

TEST_F(LeaderboardScreen, ABoardWithoutWinsSaysSoOnceTheServerHasAnswered) {
  startAda();
  EXPECT_EQ(noWins(), "");
  // An empty list leaves the dashes as they were, so the row count is what tells an answer from
  // none yet.
  open([&] { return board().loadedRows == 0; });
  EXPECT_EQ(noWins(), "No wins yet");
  EXPECT_EQ(column(board().Nickname), std::vector<std::string>(10, "-"));
  press("ChiudiClassifica");
  client_.app->frame();
  EXPECT_EQ(noWins(), "");
}

TEST_F(LeaderboardScreen, AServerThatFailsShowsTheNoticeAndBlanksTheList) {
  session("Bob");
  wins("Bob", 1);
  startAda();
  wins("Ada", 2);
  open([&] { return board().PosizionePropria->text == "1°"; });
  press("ChiudiClassifica");

  // Closing has already blanked the rows; the failed load must leave them so, although an earlier
  // one succeeded.
  server_->stop();
  open([&] { return board().ErroreCaricamentoClassifica->activeSelf(); });
  EXPECT_EQ(column(board().Nickname), std::vector<std::string>(10, "-"));
  // The notice's own flag is not enough: its parents must be active too for it to be on screen.
  EXPECT_TRUE(client_.app->scene().find("ErroreCaricamentoClassifica")->activeInHierarchy());
}

}  // namespace
}  // namespace party
