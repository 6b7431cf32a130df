#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/objects/Spectator.h"
#include "content/screens/PlayNotices.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Bomba.h"
#include "game/minigames/Holder.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Simulation;

// One player against bots, in the first round of the given level.
class OutWatching : public ::testing::Test {
 protected:
  void play(int level) {
    Simulation::Options o;
    o.seed = 3;
    o.dataDir = dir.path();
    o.levels = {level, level == 0 ? 1 : 0, 2};
    sim = std::make_unique<Simulation>(o, wiring::inMemoryRooms());
    ASSERT_TRUE(sim->runUntil([&] { return m().flags().RoundInCorso; }, 80.0));
    own = m().seats().NumGiocatore;
  }
  Multiplayer& m() { return sim->match(0); }
  Scene& scene() { return sim->client(0).app->scene(); }
  const std::string& notice() { return scene().find("Avviso")->get<UIText>()->text; }
  content::Spectator& spectator() { return *scene().find("CameraSpettatore")->get<content::Spectator>(); }
  // Every avatar's name label turned as the camera on screen is, so it reads left to right.
  void labelsFaceTheView() {
    const Camera* camera = sim->client(0).app->get<Renderer>().mainCamera();
    ASSERT_NE(camera, nullptr);
    const Transform& view = camera->object().transform();
    for (int slot = 1; slot <= 4; ++slot) {
      const SceneObject* label = m().avatarOf(slot) ? m().avatarOf(slot)->findChild("Nome") : nullptr;
      ASSERT_NE(label, nullptr) << slot;
      EXPECT_GT(glm::dot(label->transform().forward(), view.forward()), 0.999f) << slot;
      EXPECT_GT(glm::dot(label->transform().right(), view.right()), 0.999f) << slot << ": not mirrored";
    }
  }
  void press(Key key) {
    Input& input = sim->client(0).app->get<Input>();
    input.keyDown(key);
    sim->step();
    input.keyUp(key);
    sim->step();
  }

  test::TempDir dir;
  std::unique_ptr<Simulation> sim;
  int own = 0;
};

TEST_F(OutWatching, AFallenPlayerSeesTheirPlaceThenFollowsASurvivorFromCloseAndSwitchesWithLeftAndRight) {
  play(8);
  sim->run(1.0);
  EXPECT_EQ(spectator().watching(), 0) << "nothing to watch while in";
  EXPECT_EQ(notice(), "");
  labelsFaceTheView();  // from the follow camera
  auto& body = *m().avatarOf(own)->get<RigidBody>();
  const Vec3 at = body.position();
  body.setPosition({at.x, -4.0f, at.z});  // into the fall volume under the floor
  ASSERT_TRUE(sim->runUntil([&] { return m().isOut(own); }, 5.0));
  sim->run(0.2);
  EXPECT_EQ(notice(), "You're out: 4th place");

  const int first = spectator().watching();
  ASSERT_NE(first, 0);
  EXPECT_NE(first, own);
  Camera* shown = sim->client(0).app->get<Renderer>().mainCamera();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(&shown->object(), &spectator().object()) << "the view is the spectator's";
  const float away = glm::length(shown->object().transform().position() - m().avatarOf(first)->transform().position());
  EXPECT_LT(away, 9.0f) << "close behind, not a far top view";
  labelsFaceTheView();  // from the spectator's

  press(Key::Right);
  const int second = spectator().watching();
  EXPECT_NE(second, first);
  EXPECT_NE(second, own);
  press(Key::Left);
  EXPECT_EQ(spectator().watching(), first);
}

TEST_F(OutWatching, TheBombsHolderIsToldSo) {
  play(4);
  const auto holder = [&] { return holderSlot(m().levelParts().Livello4.BombaScript->BombaPg); };
  ASSERT_TRUE(sim->runUntil([&] { return m().levelParts().Livello4.BombaScript && holder() != 0; }, 5.0));
  ASSERT_TRUE(sim->runUntil([&] { return holder() == own; }, 60.0)) << "the bomb came round";
  sim->step();
  EXPECT_EQ(notice(), "You have the bomb!");
  ASSERT_TRUE(sim->runUntil([&] { return holder() != own; }, 20.0));
  sim->step();
  EXPECT_NE(notice(), "You have the bomb!");
}

}  // namespace
}  // namespace party
