/*
 * Runs the wall templates in a live scene to check their sweep, their life time and what they do
 * to bodies in their way. Each test works at its own place in the one-client scene, and positions
 * given in a wall's own frame are offset by its spawn point at x = 100.
 */
#include "content/objects/Walls.h"
#include "game/minigames/MovimentoMuro.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/minigames/OneClient.h"

namespace party {
namespace {

class Walls : public test::OneClient {};

TEST_F(Walls, EachWallSweepsTowardsMinusZPushingWhatStandsInItsWayAndRemovesItself) {
  for (std::string_view name : content::kWallTemplates) {
    SCOPED_TRACE(name);
    const Vec3 start{100, 0, 140};
    SceneObject* wall = scene().spawn(name, start);
    ASSERT_NE(wall, nullptr);
    // Later checks need this reference because the wall object is gone by the end of the round.
    Ref<SceneObject> ref = wall;
    int parts = 0;
    for (const auto& child : wall->children()) parts += child->name() == "Muro";
    EXPECT_GE(parts, 1) << "its colliding parts are named for the bots";
    run(1.0);
    EXPECT_NEAR(wall->transform().position().z, start.z - content::kWallSpeed, 0.15f);
    // With the second already run this reaches half a second before the end of its life; the next
    // second goes half a second past it.
    run(content::kWallLifeSeconds - 1.5);
    EXPECT_TRUE(ref);
    run(1.0);
    EXPECT_FALSE(ref) << "gone once it has crossed the run";
  }
}

TEST_F(Walls, ASolidPartCarriesABodyAlongAndAGapLetsItStay) {
  floor({100, -0.5f, 200}).get<BoxCollider>()->setSize({40, 1, 60});
  // The first wall has its gap between x = -7 and -4 of its own frame.
  SceneObject* wall = scene().spawn(content::kWallTemplates[0], {100, 0, 210});
  struct Case {
    float x;
    bool pushed;
  };
  std::vector<std::pair<Case, SceneObject*>> bodies;
  // In the scene the gap runs from x = 93 to 96, so the body at 94.5 with radius 0.4 fits through
  // it, while the one at 104 meets a solid part.
  for (const Case& k : {Case{100 + 4.0f, true}, Case{100 - 5.5f, false}}) {
    SceneObject& b = scene().create("Corpo");
    b.transform().localPosition = {k.x, 0.5f, 205};
    b.add<SphereCollider>(0.4f);
    b.add<RigidBody>(1.0f);
    bodies.push_back({k, &b});
  }
  ASSERT_NE(wall, nullptr);
  run(3.0);
  // Both bodies start at z = 205 and the wall comes from 210 towards lower z, so only a carried
  // one ends below 203.
  for (const auto& [k, b] : bodies) EXPECT_EQ(b->transform().position().z < 203.0f, k.pushed) << k.x;
}

TEST_F(Walls, ThePanelOfTheFourthWallGivesWayToAnAvatarAndShowsItOpen) {
  floor({100, -0.5f, 300}).get<BoxCollider>()->setSize({40, 1, 60});
  // Its soft panel spans x = 3.5..6 of its own frame; it stands still here to be run into.
  SceneObject* wall = scene().spawn(content::kWallTemplates[3], {100, 0, 300});
  ASSERT_NE(wall, nullptr);
  wall->get<MovimentoMuro>()->setEnabled(false);
  SceneObject* panel = wall->findChild("Pannello");
  ASSERT_NE(panel, nullptr);
  SceneObject& runner = scene().create("Corridore");
  runner.setTag("Pg2");
  // The panel covers x = 103.5 to 106 in the scene, and the runner starts at its middle.
  runner.transform().localPosition = {104.75f, 0.5f, 297};
  runner.add<SphereCollider>(0.4f);
  auto& body = runner.add<RigidBody>(1.0f);
  sim.step();
  // Ninety frames at 4 units per second make 6 units, enough to go from z = 297 to about 303 if
  // the panel opens.
  for (int f = 0; f < 90; ++f) {
    body.setVelocity({0, body.velocity().y, 4});
    sim.step();
  }
  EXPECT_FALSE(panel->get<BoxCollider>()->enabled());
  EXPECT_FALSE(panel->findChild("Mesh")->activeSelf()) << "seen open";
  EXPECT_GT(runner.transform().position().z, 301.0f) << "through the wall";
}

}  // namespace
}  // namespace party
