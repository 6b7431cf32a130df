#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/backend/Backend.h"
#include "platform/net/NetClient.h"
#include "server/accounts/AccountsServer.h"
#include "server/tickets/MatchTicket.h"
#include "server/tickets/SignedToken.h"
#include "tests/support/AppFixture.h"
#include "tests/support/LocalAccounts.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

using content::MatchRecord;
using content::Simulation;
using nlohmann::json;

// Both servers are given this pair. The forged identity and the forged ticket further down are
// signed with different keys, and that difference is what gets them refused.
const accounts::Keys kKeys{"identity-key-for-match-tests-0000", "match-key-for-match-tests-0000000"};

// Whole matches of signed-in simulated clients: the room server in memory and the accounts server
// on loopback, sharing the keys as the servers of one deployment do.
class SignedInMatch : public ::testing::Test {
 protected:
  SignedInMatch() : server_(test::localAccounts(serverDir_.path(), kKeys)) {}

  std::unique_ptr<Simulation> simulation(int clients) {
    Simulation::Options o;
    o.clients = clients;
    o.seed = 5;
    o.dataDir = clientDir_.path();
    o.levels = {2, 3, 7};
    o.accountsUrl = server_->url();
    return std::make_unique<Simulation>(o, wiring::inMemoryRooms({kKeys.identity, kKeys.match}));
  }
  static const MatchRecord::MatchResult* result(Simulation& sim, int i) {
    const auto& done = sim.match(i).object().get<MatchRecord>()->finished();
    return done.empty() ? nullptr : &done.front();
  }
  static bool allFinished(Simulation& sim) {
    for (int i = 0; i < sim.size(); ++i)
      if (!result(sim, i)) return false;
    return true;
  }
  std::string get(const std::string& target) {
    httplib::Client c(server_->url());
    const auto r = c.Get(target);
    return r ? r->body : std::string();
  }
  // Each account's wins, as the public page's table lists them.
  std::map<std::string, std::string> pageWins() {
    const std::string page = get("/");
    std::map<std::string, std::string> out;
    for (int n = 1; n <= 4; ++n) {
      const std::string name = "Player" + std::to_string(n);
      const auto at = page.find(">" + name + "<");
      if (at == std::string::npos) continue;
      const auto cell = page.find("<td class=\"wins\">", at);
      const auto start = page.find('>', cell) + 1;
      out[name] = page.substr(start, page.find('<', start) - start);
    }
    return out;
  }
  // One more report of client i with a ticket, through its own backend: the HTTP status.
  static int claimWin(Simulation& sim, int i, const std::string& ticket) {
    auto& backend = sim.client(i).app->get<Backend>();
    backend.setMatchTicket(ticket);
    std::optional<int> status;
    backend.updateStatistics(
        {{"Victories", 1}}, [&](const StatisticsResult&) { status = 200; },
        [&](const BackendError& e) { status = e.status; });
    sim.runUntil([&] { return status.has_value(); }, 5.0);
    return status.value_or(-1);
  }
  static bool logged(Simulation& sim, int i, const char* line) { return sim.client(i).app->log().contains(line); }

  test::TempDir serverDir_, clientDir_;
  std::unique_ptr<accounts::AccountsServer> server_;
};

// Whoever finished first (all of them on a tie) gains exactly one win; nothing else counts.
TEST_F(SignedInMatch, TheWinnerGainsOneWinOnTheServerAndThePageAndNothingElseCounts) {
  auto sim = simulation(4);
  ASSERT_TRUE(sim->runUntil([&] { return allFinished(*sim); }, 600)) << "the match ends";
  const MatchRecord::MatchResult& seen = *result(*sim, 0);
  std::map<std::string, std::string> expected;
  for (std::size_t k = 0; k < 4; ++k)
    if (seen.placements[k] == "1°") expected[seen.names[k]] = "1";
  std::vector<int> winners, losers;
  for (int i = 0; i < 4; ++i) (expected.count(sim->match(i).playerName()) ? winners : losers).push_back(i);
  ASSERT_EQ(winners.size(), expected.size()) << "the first places are signed-in clients";

  ASSERT_TRUE(sim->runUntil([&] { return pageWins().size() == expected.size(); }, 5.0)) << "the win reaches the page";
  sim->run(2.0);  // every report sent meanwhile has been answered: the simulation holds its clock for them
  EXPECT_EQ(pageWins(), expected);
  for (int w : winners) EXPECT_TRUE(logged(*sim, w, "Classifica inviata"));

  const std::string ticket = sim->client(winners[0]).app->get<NetClient>().matchTicket();
  ASSERT_FALSE(ticket.empty());
  EXPECT_EQ(claimWin(*sim, winners[0], ticket), 409) << "a second report with the same ticket";
  for (int loser : losers) {
    EXPECT_EQ(sim->client(loser).app->get<NetClient>().matchTicket(), ticket) << "all four hold the same ticket";
    EXPECT_EQ(claimWin(*sim, loser, ticket), 409) << "a loser claiming the win after confirming the winner";
  }
  EXPECT_EQ(pageWins(), expected) << "exactly one win for each first place";
}

TEST_F(SignedInMatch, AClientWithAForgedIdentityLeavesTheRoomWithoutTicketsAndItsReportIsRefused) {
  auto sim = simulation(4);
  ASSERT_TRUE(sim->runUntil([&] { return sim->signInsSettled(); }, 60));
  // The simulation holds its clock for the accounts server, however long it takes to answer.
  EXPECT_LT(sim->seconds(), 0.1) << "sign-in and login took a few frames of simulated time";
  // Client 4 shows the room server an identity signed with a key of its own making.
  const std::string forged = tickets::signToken(
      {{"kind", "identity"}, {"user", "Player4"}, {"exp", std::time(nullptr) + 300}}, "not-the-identity-key-000000000");
  sim->client(3).app->get<NetClient>().setIdentityToken(forged);
  // The room closes on the fourth player; a ticket would come with it.
  ASSERT_TRUE(sim->runUntil([&] { return test::allSeated(*sim); }, 120));
  sim->run(2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(sim->client(i).app->get<NetClient>().matchTicket(), "") << "client " << i + 1;

  const std::string made = tickets::mintMatchTicket(
      {"m-forged", "Room1", {"Player1", "Player2", "Player3", "Player4"}, std::time(nullptr) + 3600},
      "not-the-match-key-000000000000000");
  EXPECT_EQ(claimWin(*sim, 3, made), 403) << "a ticket the room server did not sign";
  sim->run(5.0);  // a stray report would have been answered by now
  EXPECT_EQ(pageWins(), (std::map<std::string, std::string>{}));
}

TEST_F(SignedInMatch, AMatchAgainstBotsReportsNothing) {
  auto sim = simulation(1);
  ASSERT_TRUE(sim->runUntil([&] { return allFinished(*sim); }, 600));
  EXPECT_EQ(result(*sim, 0)->names[1], "Bot2") << "played against bots";
  EXPECT_EQ(sim->client(0).app->get<NetClient>().matchTicket(), "");
  EXPECT_FALSE(logged(*sim, 0, "Classifica inviata"));
  EXPECT_FALSE(logged(*sim, 0, "no match ticket")) << "nothing was even tried";
  sim->run(5.0);  // a stray report would have been answered by now
  EXPECT_EQ(pageWins(), (std::map<std::string, std::string>{}));
}

}  // namespace
}  // namespace party
