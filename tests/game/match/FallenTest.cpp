/*
 * Puts one of four players out in the middle of a round and checks what that player's own client
 * does about it. The match owner sets the flag, the network carries it over, and the test then
 * reads the avatar's body, movement, joystick and camera on the fallen player's client. The same
 * body runs for a level that parks the avatar and for one that lets it play on, with the parameter
 * giving the expected result.
 */
#include <gtest/gtest.h>

#include <string>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/Autoplay.h"
#include "content/sim/Simulation.h"
#include "game/characters/MovimentoPg.h"
#include "game/match/Multiplayer.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UIImage.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Simulation;

struct FallCase {
  int level;
  bool parked;  // where players drop out a fall parks the avatar; elsewhere it plays on
};

// Four players in the first round of one level, standing still; the owner then sets one of the
// others out.
class Fallen : public ::testing::TestWithParam<FallCase> {
 protected:
  // options() runs while the fixture is still being built, so it may use dir, which is declared
  // before sim, but not sim itself.
  Fallen() : sim(options(), wiring::inMemoryRooms()) {}
  Simulation::Options options() {
    Simulation::Options o;
    o.clients = 4;
    o.seed = 3;
    o.dataDir = dir.path();
    o.levels = {GetParam().level};
    return o;
  }
  int owner() {
    for (int i = 0; i < 4; ++i)
      if (sim.match(i).matchOwner()) return i;
    return -1;
  }
  bool everyoneIn(Multiplayer::Phase phase) {
    for (int i = 0; i < 4; ++i)
      if (sim.match(i).phase() != phase) return false;
    return true;
  }
  void standStill() {
    for (int i = 0; i < 4; ++i) {
      sim.match(i).object().get<content::Autoplay>()->setEnabled(false);
      sim.client(i).app->get<Input>().setStick({0.0f, 0.0f});
    }
  }
  bool joystickShown(int client) { return sim.client(client).app->scene().find("Joystick")->get<UIImage>()->enabled(); }
  // Null for levels other than 5; the test reads it only in the parked case.
  SceneObject* spectatorCamera(int client) {
    const Multiplayer& m = sim.match(client);
    return GetParam().level == 5 ? m.levelParts().Livello5.Camera.get() : nullptr;
  }

  test::TempDir dir;
  Simulation sim;
};

TEST_P(Fallen, OnlyWhereTheLevelDropsPlayersOutIsTheAvatarParkedAndItsPlayerWatching) {
  const FallCase c = GetParam();
  ASSERT_TRUE(sim.runUntil([&] { return everyoneIn(Multiplayer::Phase::Play); }, 60.0));
  standStill();
  sim.run(0.5);
  const int o = owner();
  // Counting on from the owner keeps the three roles on different clients: with owner 3, client 0
  // falls and client 1 watches.
  const int fell = (o + 1) % 4, watcher = (o + 2) % 4;
  const int slot = sim.match(fell).seats().NumGiocatore;
  ASSERT_FALSE(sim.match(fell).isOut(slot));
  sim.match(o).setOut(slot);
  sim.run(1.0);

  Multiplayer& m = sim.match(fell);
  ASSERT_TRUE(m.isOut(slot)) << "the owner's fall flag arrived";
  SceneObject& avatar = *m.avatarOf(slot);
  const Vec3 seat = sim.client(fell).app->scene().find("Pos" + std::to_string(slot))->transform().position();
  // The parked place is 0.1 above the seat marker, so the distance is taken to that point; under
  // 0.01 counts as being there.
  const float fromSeat = glm::length(avatar.transform().position() - (seat + Vec3(0, 0.1f, 0)));
  EXPECT_EQ(avatar.get<RigidBody>()->isKinematic(), c.parked);
  EXPECT_EQ(avatar.get<MovimentoPg>()->enabled(), !c.parked);
  EXPECT_EQ(fromSeat < 0.01f, c.parked) << fromSeat;
  EXPECT_EQ(joystickShown(fell), !c.parked);
  EXPECT_TRUE(joystickShown(watcher)) << "the others keep their controls";
  if (c.parked) {
    ASSERT_NE(spectatorCamera(fell), nullptr);
    EXPECT_TRUE(spectatorCamera(fell)->activeSelf()) << "the fallen player watches";
    EXPECT_FALSE(spectatorCamera(watcher)->activeSelf()) << "only the one who fell";
    // Held there while the round goes on, whatever pushes it.
    avatar.transform().setPosition(seat + Vec3(3, 0, 0));
    // A tenth of a second is enough for the hold to bring the avatar back over the three units it
    // was moved.
    sim.run(0.1);
    EXPECT_LT(glm::length(avatar.transform().position() - (seat + Vec3(0, 0.1f, 0))), 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, Fallen, ::testing::Values(FallCase{5, true}, FallCase{2, false}),
                         [](const ::testing::TestParamInfo<FallCase>& p) {
                           return "Level" + std::to_string(p.param.level);
                         });

}  // namespace
}  // namespace party
