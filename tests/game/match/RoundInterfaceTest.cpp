#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// The joystick belongs to the local avatar: once that is gone (a leave, a lost connection),
// the round's interface steps find no joystick and must carry on without it.
TEST(RoundInterface, ARoundEndsWhenTheLocalJoystickIsGone) {
  test::TempDir dir;
  content::Simulation::Options o;
  o.seed = 3;
  o.dataDir = dir.path();
  o.levels = {2, 3, 7};
  content::Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().RoundInCorso; }, 120.0));
  SceneObject* joystick = m.scene().find("Joystick");
  ASSERT_NE(joystick, nullptr);
  m.scene().remove(*joystick);
  EXPECT_TRUE(sim.runUntil([&] { return m.flags().CalcoloPunti; }, 60.0)) << "the round ends and its results show";
}

}  // namespace
}  // namespace party
