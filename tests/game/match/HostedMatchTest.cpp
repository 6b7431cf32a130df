#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIText.h"
#include "tests/support/AppFixture.h"
#include "tests/support/LineSettings.h"

namespace party {
namespace {

using content::MatchRecord;
using content::Simulation;

Simulation::Options hostedOptions(const test::TempDir& dir, int clients, std::uint64_t seed, LinkFaults faults) {
  Simulation::Options o;
  o.clients = clients;
  o.seed = seed;
  o.dataDir = dir.path();
  o.faults = faults;
  return o;
}

wiring::SimulatedHosts hosts(const test::TempDir& dir, std::vector<int> levels = {}) {
  wiring::SimulatedHosts h;
  h.on = true;
  h.dataDir = dir.path() / "hosts";
  h.levels = std::move(levels);
  return h;
}

const MatchRecord::MatchResult* firstMatch(Simulation& sim, int i) {
  const auto& done = sim.match(i).object().get<MatchRecord>()->finished();
  return done.empty() ? nullptr : &done.front();
}

// The server's host owns every match: each player's game ends with the host's rounds, points,
// totals and placements, over a clean line and over a poor one.
class HostedAgreement : public ::testing::TestWithParam<test::LineSetting> {};

TEST_P(HostedAgreement, EveryPlayerFinishesTheHostsMatch) {
  const test::LineSetting& s = GetParam();
  test::TempDir dir;
  Simulation sim(hostedOptions(dir, s.clients, s.seed, s.faults), wiring::inMemoryRooms({}, hosts(dir)));
  const auto done = [&] {
    for (int i = 0; i < sim.size(); ++i)
      if (!firstMatch(sim, i)) return false;
    return true;
  };
  ASSERT_TRUE(sim.runUntil(done, 400.0)) << "every player finishes its match";
  const Simulation::Agreement a = sim.agreement();
  EXPECT_EQ(a.clients, s.clients);
  EXPECT_EQ(a.agreeing, s.clients) << "every player has the host's outcome";
  for (int i = 0; i < sim.size(); ++i) {
    const MatchRecord::MatchResult& r = *firstMatch(sim, i);
    EXPECT_EQ(r.rounds.size(), 3u) << "a whole match, client " << i + 1;
    EXPECT_FALSE(r.owner) << "no player's game owned it, client " << i + 1;
    EXPECT_EQ(r.slot, i + 1) << "players keep the seats 1 to 4 in the order they came in";
  }
}

INSTANTIATE_TEST_SUITE_P(HostedLines, HostedAgreement, test::lineSettings(), test::lineSettingName);

// The host decides "alone for 30 s": the bots are its own, and the player's game takes them in.
TEST(HostedMatch, ALonePlayerGetsThreeBotsFromTheHostAfterThirtySeconds) {
  test::TempDir dir;
  Simulation sim(hostedOptions(dir, 1, 5, test::kClean), wiring::inMemoryRooms({}, hosts(dir)));
  Multiplayer& m = sim.match(0);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().InStanza; }, 10.0));
  const double in = sim.seconds();
  const auto bot = [&] { return sim.client(0).app->scene().find("Bot2(Clone)"); };
  ASSERT_TRUE(sim.runUntil([&] { return bot() != nullptr; }, 40.0)) << "the bots come";
  EXPECT_GE(sim.seconds() - in, 29.0) << "not before the half minute";
  const NetClient& net = sim.client(0).app->get<NetClient>();
  EXPECT_TRUE(net.roomHosted());
  EXPECT_FALSE(net.isMasterClient());
  for (int slot = 2; slot <= 4; ++slot) {
    SceneObject* b = sim.client(0).app->scene().find("Bot" + std::to_string(slot) + "(Clone)");
    ASSERT_NE(b, nullptr) << "bot " << slot;
    ASSERT_NE(b->getInChildren<NetworkView>(), nullptr);
    EXPECT_EQ(b->getInChildren<NetworkView>()->ownerNumber(), net.hostNumber()) << "bot " << slot << " is the host's";
  }
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().PartitaIniziata; }, 5.0));
  EXPECT_EQ(m.seats().NumGiocatore, 1);
  EXPECT_TRUE(m.seats().Bot[Slot(2)] && m.seats().Bot[Slot(3)] && m.seats().Bot[Slot(4)]);
  EXPECT_EQ(m.interface().NomiPgT[1]->text, "Bot2");
}

// A private room waits for its friends; its creator's "Play with bots" asks the host for them, and
// "Open to others" still lets strangers in although the creator is not the room's master.
TEST(HostedMatch, ALoneCreatorOfAPrivateRoomGetsTheHostsBotsOnPlayWithBots) {
  test::TempDir dir;
  auto o = hostedOptions(dir, 1, 5, test::kClean);
  o.autoplay = false;
  Simulation sim(o, wiring::inMemoryRooms({}, hosts(dir)));
  Multiplayer& m = sim.match(0);
  ASSERT_TRUE(m.playWithFriends(Multiplayer::Friends::Create));
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().InStanza; }, 5.0));
  const NetClient& net = sim.client(0).app->get<NetClient>();
  ASSERT_TRUE(net.roomHosted());
  m.openToOthers();
  sim.run(40.0);
  EXPECT_TRUE(net.roomVisible()) << "shown to random joins";
  EXPECT_FALSE(m.flags().GiocatoriTrovati || m.seats().Bot[Slot(2)]) << "no bots after 30 s in a private room";
  m.playWithBots();
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().PartitaIniziata; }, 5.0));
  EXPECT_TRUE(m.seats().Bot[Slot(2)] && m.seats().Bot[Slot(3)] && m.seats().Bot[Slot(4)]);
  EXPECT_EQ(sim.client(0).app->scene().find("Bot4(Clone)")->getInChildren<NetworkView>()->ownerNumber(),
            net.hostNumber());
}

// A killed player is a leaver, never a hand-over: the host's round clock runs straight on. The
// first one in is the one a peer arrangement would have made the match owner.
TEST(HostedMatch, APlayerKilledInRoundTwoLeavesTheOthersMatchRunningWithoutAPause) {
  test::TempDir dir;
  auto o = hostedOptions(dir, 4, 16, test::kPoor);
  o.levels = {4, 0, 6};
  Simulation sim(o, wiring::inMemoryRooms({}, hosts(dir, o.levels)));
  Multiplayer& watcher = sim.match(3);
  ASSERT_TRUE(sim.runUntil(
      [&] { return watcher.state().LvRound2 != -1 && watcher.phase() == Multiplayer::Phase::Play; }, 300.0))
      << "round 2 started";
  const std::string name = watcher.interface().NomiPgT[0]->text;
  sim.leave(0);
  const float before = watcher.state().TempoLivello;
  sim.run(3.0);
  // The server takes seconds to notice a killed game: a match waiting on it would stand still.
  EXPECT_LT(watcher.state().TempoLivello, before - 2.5f) << "the round clock keeps running";
  EXPECT_EQ(watcher.phase(), Multiplayer::Phase::Play);
  ASSERT_TRUE(sim.runUntil([&] { return firstMatch(sim, 1) && firstMatch(sim, 2) && firstMatch(sim, 3); }, 300.0));
  const MatchRecord::MatchResult& seen = *firstMatch(sim, 3);
  ASSERT_EQ(seen.rounds.size(), 3u);
  EXPECT_EQ(seen.rounds[2].level, 6);
  EXPECT_EQ(seen.names[0], name + " Disconnected");
  for (std::size_t k : {1u, 2u, 3u}) EXPECT_FALSE(seen.names[k].ends_with("Disconnected")) << seen.names[k];
  EXPECT_EQ(sim.agreement().agreeing, 3);
}

}  // namespace
}  // namespace party
