#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::MatchRecord;
using content::Simulation;

// Whole matches over a clean and over a poor line: every client ends with the owner's match.
// Seeds 5 and 13 over the poor line once had clients whose draw outran the owner's countdown.
struct Setting {
  int clients;
  std::uint64_t seed;
  LinkFaults faults;
};

void PrintTo(const Setting& s, std::ostream* os) {
  *os << s.clients << " clients, seed " << s.seed << ", loss " << s.faults.loss << ", " << s.faults.delayMs << " +- "
      << s.faults.jitterMs << " ms";
}

const LinkFaults kClean{};
const LinkFaults kPoor{0.05, 100, 20};

class Agreement : public ::testing::TestWithParam<Setting> {};

TEST_P(Agreement, EveryClientFinishesTheOwnersMatch) {
  const Setting& s = GetParam();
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

INSTANTIATE_TEST_SUITE_P(
    SeedsAndLines, Agreement,
    ::testing::Values(Setting{4, 5, kClean}, Setting{4, 5, kPoor}, Setting{4, 13, kPoor}, Setting{1, 5, kPoor}),
    [](const ::testing::TestParamInfo<Setting>& p) {
      const Setting& s = p.param;
      return std::to_string(s.clients) + "Clients_Seed" + std::to_string(s.seed) + (s.faults.any() ? "_Poor" : "_Clean");
    });

}  // namespace
}  // namespace party
