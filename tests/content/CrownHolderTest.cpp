#include <gtest/gtest.h>

#include <set>

#include "apps/wiring/InMemoryRooms.h"
#include "content/objects/NameLabel.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Corona.h"
#include "game/minigames/Holder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::LabelOverHeadgear;
using content::Simulation;

constexpr float kSlotDiscRadius = 0.45f;  // the disc of the slot's colour under every avatar's feet

// A player against three bots on the crown level, watched for 15 s as the crown changes heads:
// the holder, and only the holder, is marked on its score box, on the floor round its feet
// (clear of its own slot disc) and by a shaft of light from the floor up; its name stays over the
// crown.
TEST(CrownHolder, TheHolderIsMarkedOnItsScoreBoxRoundItsFeetAndByALightItsNameOverTheCrown) {
  test::TempDir dir;
  Simulation::Options o;
  o.seed = 3;
  o.dataDir = dir.path();
  o.levels = {0, 1, 2};
  Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  Scene& scene = sim.client(0).app->scene();
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().RoundInCorso && m.levelParts().Livello0.CoronaScript; }, 80.0));
  std::set<int> holders;
  for (int check = 0; check < 30 && m.flags().RoundInCorso; ++check, sim.run(0.5)) {
    const int holder = holderSlot(m.levelParts().Livello0.CoronaScript->CoronaPresaPg);
    holders.insert(holder);
    for (int slot = 1; slot <= 4; ++slot) {
      SCOPED_TRACE("slot " + std::to_string(slot) + ", holder " + std::to_string(holder));
      const SceneObject* box = scene.find("Punt" + std::to_string(slot));
      ASSERT_NE(box, nullptr);
      const SceneObject* badge = box->findChild("CoronaPunteggio");
      ASSERT_NE(badge, nullptr);
      EXPECT_EQ(badge->activeSelf(), slot == holder);
      const SceneObject* label = m.avatarOf(slot)->findChild("Nome");
      EXPECT_FLOAT_EQ(label->transform().localPosition.y,
                      slot == holder ? LabelOverHeadgear::kOverHeadgear : LabelOverHeadgear::kBare);
    }
    if (holder == 0) continue;
    const Vec3 feet = m.avatarOf(holder)->transform().position();
    const SceneObject* ring = m.levelParts().Livello0.Corona->findChild("Alone");
    ASSERT_NE(ring, nullptr);
    for (const Ref<SceneObject>& bar : ring->children()) {
      const Vec3 at = bar->transform().position() - feet;
      const float halfSize = glm::length(Vec3(bar->transform().lossyScale().x, 0, bar->transform().lossyScale().z)) / 2;
      EXPECT_GT(glm::length(Vec3(at.x, 0, at.z)) - halfSize, kSlotDiscRadius) << "the slot's disc still shows";
      EXPECT_NEAR(at.y, 0.03f, 0.05f) << "on the floor";
    }
    const SceneObject* shaft = m.levelParts().Livello0.Corona->findChild("Luce");
    ASSERT_NE(shaft, nullptr);
    const float foot = shaft->transform().position().y - shaft->transform().lossyScale().y;
    EXPECT_LT(foot - feet.y, 0.1f) << "the light reaches down to the floor";
    EXPECT_GT(foot + 2 * shaft->transform().lossyScale().y - feet.y, 6.0f) << "and well over the head";
  }
  EXPECT_GE(holders.size(), 3u) << "nobody, and then at least two holders, were seen";
}

}  // namespace
}  // namespace party
