#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Simulation;

// The round scores of the three bot seats, by level, from one player's match against bots.
std::map<int, std::array<int, 3>> botScores(const test::TempDir& dir, std::uint64_t seed, std::vector<int> levels) {
  Simulation::Options o;
  o.seed = seed;
  o.dataDir = dir.path();
  o.levels = levels;
  Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  std::map<int, std::array<int, 3>> scores;
  bool playing = false;
  sim.runUntil(
      [&] {
        if (playing && !m.flags().RoundInCorso)
          scores[m.state().LivelloSel] = {m.state().PuntAttualiRound[Slot(2)], m.state().PuntAttualiRound[Slot(3)],
                                          m.state().PuntAttualiRound[Slot(4)]};
        playing = m.flags().RoundInCorso;
        return scores.size() == levels.size();
      },
      90.0 * static_cast<double>(levels.size()) + 40.0);
  EXPECT_EQ(scores.size(), levels.size()) << "seed " << seed << ": every round was played";
  return scores;
}

int best(const std::array<int, 3>& s) {
  return *std::max_element(s.begin(), s.end());
}

// A ball can stay clear of every base for a whole round: over the seeds, each level scores.
TEST(BotMatch, BotsTakeTheCrownCollectDropsAndScoreWithTheBall) {
  test::TempDir dir;
  std::map<int, int> top;
  for (std::uint64_t seed : {1u, 2u})
    for (const auto& [level, s] : botScores(dir, seed, {0, 3, 7})) top[level] = std::max(top[level], best(s));
  for (int level : {0, 3, 7}) EXPECT_GT(top[level], 0) << "level " << level;
}

// Survivor ticks come every 2.5 s in level 5 and every 0.5 s in level 6: a bot with this many
// was still in after the first five seconds.
TEST(BotMatch, BotsOutlastTheFirstSecondsOfTheExplodingAndTheFallingFloors) {
  test::TempDir dir;
  for (std::uint64_t seed : {1u, 2u}) {
    auto scores = botScores(dir, seed, {6, 5});  // the falling floors first, as they stand in a new match
    EXPECT_GE(best(scores[5]), 2) << "seed " << seed;
    EXPECT_GE(best(scores[6]), 10) << "seed " << seed;
  }
}

}  // namespace
}  // namespace party
