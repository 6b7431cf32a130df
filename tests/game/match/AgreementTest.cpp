#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/ui/UIText.h"
#include "tests/support/AppFixture.h"
#include "tests/support/LineSettings.h"

namespace party {
namespace {

using content::MatchRecord;
using content::Simulation;

// Whole matches over a clean and over a poor line: every client ends with the owner's match.
// Seeds 5 and 13 over the poor line once had clients whose draw outran the owner's countdown.
class Agreement : public ::testing::TestWithParam<test::LineSetting> {};

TEST_P(Agreement, EveryClientFinishesTheOwnersMatch) {
  const test::LineSetting& s = GetParam();
  test::TempDir dir;
  Simulation::Options o;
  o.clients = s.clients;
  o.seed = s.seed;
  o.dataDir = dir.path();
  o.faults = s.faults;
  Simulation sim(o, wiring::inMemoryRooms());
  const auto done = [&] {
    for (int i = 0; i < sim.size(); ++i)
      if (sim.match(i).object().get<MatchRecord>()->finished().empty()) return false;
    return true;
  };
  ASSERT_TRUE(sim.runUntil(done, 400.0)) << "every client finishes its match";
  const Simulation::Agreement a = sim.agreement();
  EXPECT_EQ(a.clients, s.clients);
  EXPECT_EQ(a.agreeing, s.clients);
  for (int i = 0; i < sim.size(); ++i) {
    const MatchRecord::MatchResult& r = sim.match(i).object().get<MatchRecord>()->finished()[0];
    EXPECT_EQ(r.rounds.size(), 3u) << "a whole match, client " << i + 1;
    EXPECT_FALSE(r.placements[0].empty()) << "client " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(SeedsAndLines, Agreement, test::lineSettings(), test::lineSettingName);

// Four clients over the poor line on the levels whose rounds end soonest, as the real-process
// bad-link test plays them; with nobody, a player or the match owner killed as round two starts.
struct Kill {
  const char* name;
  int client;  // -1: nobody; client 0 came in first and owns the match
};

void PrintTo(const Kill& k, std::ostream* os) {
  *os << k.name;
}

class PoorLineKills : public ::testing::TestWithParam<Kill> {};

TEST_P(PoorLineKills, TheOthersFinishAlikeAndShowTheKilledOneAsDisconnected) {
  const int killed = GetParam().client;
  test::TempDir dir;
  Simulation::Options o;
  o.clients = 4;
  o.seed = 16;
  o.dataDir = dir.path();
  o.levels = {4, 5, 6};
  o.faults = test::kPoor;
  Simulation sim(o, wiring::inMemoryRooms({}, {}, 0));  // the killed one's seat is not kept for it
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(3).flags().PartitaIniziata; }, 60.0));
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(sim.match(i).seats().NumGiocatore, i + 1) << "each sits in the order it came in";
  const int watcher = 3;  // never killed
  Multiplayer& timed = sim.match(killed >= 0 ? killed : watcher);
  ASSERT_TRUE(
      sim.runUntil([&] { return timed.state().LvRound2 != -1 && timed.phase() == Multiplayer::Phase::Play; }, 300.0))
      << "round 2 started";
  std::array<std::string, 4> shown;
  for (std::size_t k = 0; k < 4; ++k) shown[k] = sim.match(watcher).interface().NomiPgT[k]->text;
  if (killed >= 0) sim.leave(killed);
  std::vector<int> survivors;
  for (int i = 0; i < 4; ++i)
    if (!sim.left(i)) survivors.push_back(i);
  const auto result = [&](int i) -> const MatchRecord::MatchResult* {
    const auto& done = sim.match(i).object().get<MatchRecord>()->finished();
    return done.empty() ? nullptr : &done.front();
  };
  ASSERT_TRUE(sim.runUntil([&] { return std::all_of(survivors.begin(), survivors.end(), result); }, 400.0))
      << "every survivor finishes its match";
  const MatchRecord::MatchResult& first = *result(survivors[0]);
  ASSERT_EQ(first.rounds.size(), 3u);
  for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(first.rounds[r].level, 4 + static_cast<int>(r));
  int owners = 0;
  for (int i : survivors) {
    const MatchRecord::MatchResult& r = *result(i);
    EXPECT_TRUE(MatchRecord::sameOutcome(r, first)) << "client " << i + 1 << " and client " << survivors[0] + 1;
    // Signed out, a client may know another by a different "unknown" number: the marks must agree.
    for (std::size_t k = 0; k < 4; ++k)
      EXPECT_EQ(r.names[k].ends_with(" Disconnected"), static_cast<int>(k) == killed)
          << "client " << i + 1 << ": " << r.names[k];
    owners += r.owner ? 1 : 0;
  }
  EXPECT_EQ(owners, 1) << "one match owner at the end";
  if (killed < 0) {
    EXPECT_TRUE(first.owner) << "the first in is the match owner";
  }
  const MatchRecord::MatchResult& seen = *result(watcher);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(seen.names[k], static_cast<int>(k) == killed ? shown[k] + " Disconnected" : shown[k]);
  EXPECT_EQ(sim.agreement().agreeing, static_cast<int>(survivors.size()));
}

INSTANTIATE_TEST_SUITE_P(RoundTwo, PoorLineKills,
                         ::testing::Values(Kill{"Nobody", -1}, Kill{"APlayer", 2}, Kill{"TheMatchOwner", 0}),
                         [](const ::testing::TestParamInfo<Kill>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace party
