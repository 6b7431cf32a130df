#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// The first round's avatars come straight from the podium, not from a round end that held
// them: on the hexagon floors, which break when touched, they must still be standing on the top
// floor, whole, when play begins.
TEST(FirstRound, AvatarsWaitOnTheBreakingFloorsUntilTheStart) {
  test::TempDir dir;
  content::Simulation::Options o;
  o.seed = 7;
  o.dataDir = dir.path();
  o.levels = {6, 2, 7};
  content::Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().IniziaRound; }, 120.0));
  const std::size_t topTiles = m.scene().findAllWithTag("Esa1").size();
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().RoundInCorso; }, 10.0));
  EXPECT_EQ(m.scene().findAllWithTag("Esa1").size(), topTiles) << "nothing broke during the countdown";
  for (int slot = 1; slot <= 4; ++slot) {
    ASSERT_TRUE(m.avatarOf(slot)) << "slot " << slot;
    EXPECT_GT(m.avatarOf(slot)->transform().position().y, 3.0f) << "slot " << slot << " is on the top floor";
  }
  EXPECT_FALSE(m.state().Caduto[Slot(1)] || m.state().Caduto[Slot(2)] || m.state().Caduto[Slot(3)] ||
               m.state().Caduto[Slot(4)]);
}

}  // namespace
}  // namespace party
