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
#include "platform/ui/UiService.h"
#include "tests/content/ScreenBoxes.h"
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
  // The notice line stays clear of the avatar the view holds, up to the top of what it carries,
  // at window shapes from a phone held upright to a wide monitor.
  void noticeClearOf(const SceneObject& avatar, float height) {
    App& app = *sim->client(0).app;
    auto& renderer = app.get<Renderer>();
    const SceneObject* line = scene().find("Avviso");
    ASSERT_NE(line, nullptr);
    for (glm::ivec2 screen : {glm::ivec2{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}, {720, 1280}}) {
      renderer.setSilentScreenSize(screen);
      const Camera* camera = renderer.mainCamera();
      ASSERT_NE(camera, nullptr);
      const auto rect = app.get<UiService>().screenRect(*line);
      ASSERT_TRUE(rect.has_value());
      const Rect seen = test::projectedBox(*camera, screen, avatar, height);
      EXPECT_FALSE(test::overlap(*rect, seen)) << screen.x << "x" << screen.y << ": line " << rect->min.y << ".."
                                               << rect->max().y << ", avatar " << seen.min.y << ".." << seen.max().y;
    }
  }
  // The followed avatar, up to the top of what it carries, is clear of the timer and the score
  // boxes at every window shape.
  void clearOfTheBoxes(const SceneObject& avatar, float height) {
    App& app = *sim->client(0).app;
    auto& renderer = app.get<Renderer>();
    for (glm::ivec2 screen : {glm::ivec2{1280, 720}, {1920, 1080}, {1024, 768}, {2560, 1080}, {720, 1280}}) {
      renderer.setSilentScreenSize(screen);
      const Rect seen = test::projectedBox(*renderer.mainCamera(), screen, avatar, height);
      for (const char* name : {"SfondoTempo", "Punt1", "Punt2", "Punt3", "Punt4"}) {
        const auto rect = app.get<UiService>().screenRect(*scene().find(name));
        ASSERT_TRUE(rect.has_value()) << name;
        EXPECT_FALSE(test::overlap(*rect, seen)) << name << " at " << screen.x << "x" << screen.y << ": box ..."
                                                 << rect->max().y << ", avatar " << seen.min.y << "...";
      }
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
  noticeClearOf(*m().avatarOf(spectator().watching()), 2.0f);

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
  noticeClearOf(*m().avatarOf(own), 4.0f);  // the bomb's fuse tops it at 4
  ASSERT_TRUE(sim->runUntil([&] { return holder() != own; }, 20.0));
  sim->step();
  EXPECT_NE(notice(), "You have the bomb!");
}

// Out of the bomb level, the player follows the bomb's holder: the bomb on its head shows below
// the timer and the score boxes, not under them.
TEST_F(OutWatching, TheBombOnAFollowedSurvivorsHeadShowsBelowTheBoxes) {
  play(4);
  const auto holder = [&] { return holderSlot(m().levelParts().Livello4.BombaScript->BombaPg); };
  ASSERT_TRUE(
      sim->runUntil([&] { return m().levelParts().Livello4.BombaScript && holder() != 0 && holder() != own; }, 30.0));
  auto& body = *m().avatarOf(own)->get<RigidBody>();
  const Vec3 at = body.position();
  body.setPosition({at.x, -4.0f, at.z});  // into the fall volume under the floor
  ASSERT_TRUE(sim->runUntil([&] { return m().isOut(own); }, 5.0));
  sim->run(0.2);
  for (int k = 0; k < 3 && spectator().watching() != holder(); ++k) press(Key::Right);
  ASSERT_EQ(spectator().watching(), holder());
  clearOfTheBoxes(*m().avatarOf(holder()), 4.0f);  // the bomb's fuse tops it at 4
}

}  // namespace
}  // namespace party
