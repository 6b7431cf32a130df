#include "content/objects/Walls.h"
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
    Ref<SceneObject> ref = wall;
    int parts = 0;
    for (const auto& child : wall->children()) parts += child->name() == "Muro";
    EXPECT_GE(parts, 1) << "its colliding parts are named for the bots";
    run(1.0);
    EXPECT_NEAR(wall->transform().position().z, start.z - content::kWallSpeed, 0.15f);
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
  for (const Case& k : {Case{100 + 4.0f, true}, Case{100 - 5.5f, false}}) {
    SceneObject& b = scene().create("Corpo");
    b.transform().localPosition = {k.x, 0.5f, 205};
    b.add<SphereCollider>(0.4f);
    b.add<RigidBody>(1.0f);
    bodies.push_back({k, &b});
  }
  ASSERT_NE(wall, nullptr);
  run(3.0);
  for (const auto& [k, b] : bodies) EXPECT_EQ(b->transform().position().z < 203.0f, k.pushed) << k.x;
}

}  // namespace
}  // namespace party
