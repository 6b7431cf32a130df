/*
 * Checks how bodies move: falling and resting, child colliders, kinematic driving, frozen axes,
 * placing by transform, and repeatable stepping. Tests build objects with the fixture, change the
 * body or the transform, run frames and compare positions with values worked out from sizes and
 * speeds. Frames last 1/60 s but physics steps last 0.02 s, so 30 frames hold 25 steps and a
 * single frame may hold none. Expected distances therefore count steps, not frames.
 */
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace party::test {
namespace {

class RigidBodyTest : public PhysicsFixture {};

TEST_F(RigidBodyTest, ShapesFallOntoTheFloorAndRest) {
  floor();
  SceneObject& cube = box("Cube", {0, 3, 0});
  SceneObject& sphere = ball("Ball", {3, 2, 0}, 0.25f);
  SceneObject& capsule = scene().create("Capsule");
  capsule.transform().setPosition({-3, 2, 0});
  // Frozen rotation keeps the capsule upright. If it toppled it would rest at its radius, 0.3,
  // instead of half its height, 1.8 / 2 = 0.9.
  capsule.add<RigidBody>().setConstraints(Freeze::Rotation);
  capsule.add<CapsuleCollider>(0.3f, 1.8f);
  SceneObject& hull = scene().create("Hull");
  hull.transform().setPosition({0, 2, 3});
  hull.add<RigidBody>();
  // The base points lie at local y = 0, so the object's own position ends near the floor's top and
  // not half a height above it.
  hull.add<MeshCollider>(std::vector<Vec3>{{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 0.6f, 0}});
  seconds(3);
  EXPECT_NEAR(cube.transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(sphere.transform().position().y, 0.25f, 0.03f);
  EXPECT_NEAR(capsule.transform().position().y, 0.9f, 0.03f);
  // The hull is inflated by Bullet's collision margin, so it rests a little high.
  EXPECT_NEAR(hull.transform().position().y, 0.0f, 0.08f);
  EXPECT_LT(glm::length(cube.get<RigidBody>()->velocity()), 0.05f);
  EXPECT_NEAR(cube.transform().position().x, 0.0f, 1e-3f);
}

TEST_F(RigidBodyTest, ChildCollidersMoveWithTheBodyAndBlockLikeIt) {
  floor();
  SceneObject& root = scene().create("Avatar");
  root.transform().setPosition({0, 3, 0});
  root.add<RigidBody>().setConstraints(Freeze::Rotation);
  SceneObject& foot = scene().create("Foot", &root);
  foot.transform().localPosition = {0, -1, 0};
  foot.add<BoxCollider>(Vec3(1, 0.5f, 1));
  seconds(3);
  // The child's box (half height 0.25, one below the root) stands on the floor.
  EXPECT_NEAR(root.transform().position().y, 1.25f, 0.03f);
  EXPECT_NEAR(foot.transform().position().y, 0.25f, 0.03f);
  // The foot has no body of its own; its collider belongs to the body on the parent.
  EXPECT_EQ(foot.get<BoxCollider>()->attachedBody(), root.get<RigidBody>());
}

TEST_F(RigidBodyTest, BodyTakesOverCollidersMadeBeforeItAndLeavesThemStatic) {
  SceneObject& o = scene().create("Crate");
  o.transform().setPosition({0, 5, 0});
  BoxCollider& collider = o.add<BoxCollider>();
  // These frames let the collider exist as a static one first, so that the body added next has to
  // take it over.
  frames(2);
  EXPECT_EQ(collider.attachedBody(), nullptr);
  RigidBody& body = o.add<RigidBody>();
  frames(20);
  EXPECT_EQ(collider.attachedBody(), &body);
  EXPECT_LT(o.transform().position().y, 4.5f);
  // Without its body the collider stays where it was, static, and blocks what falls on it.
  scene().removeComponent(body);
  frames(2);
  const float stopped = o.transform().position().y;
  EXPECT_EQ(collider.attachedBody(), nullptr);
  SceneObject& other = ball("Ball", {0, stopped + 2, 0});
  frames(60);
  // An exact comparison is right here, because a static collider's object must not move at all,
  // not even when the ball lands on it.
  EXPECT_EQ(o.transform().position().y, stopped);
  EXPECT_NEAR(other.transform().position().y, stopped + 1.0f, 0.03f);
}

TEST_F(RigidBodyTest, SwitchedOffAndOnAgainABodyKeepsItsVelocity) {
  SceneObject& o = ball("Ball", {0, 0, 0});
  RigidBody& body = *o.get<RigidBody>();
  body.setUseGravity(false);
  body.setVelocity({2, 0, 0});
  frames(3);
  o.setActive(false);
  frames(10);
  // Read after the inactive frames, so the sum below covers just the steps that follow
  // reactivation: 25 steps of 2 * 0.02 = 0.04 each, one unit in all.
  const float x = o.transform().position().x;
  o.setActive(true);
  frames(30);
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);
  EXPECT_NEAR(o.transform().position().x, x + 25 * 0.04f, 1e-3f);
}

TEST_F(RigidBodyTest, KinematicBodyIsNotMovedByAPushButPushesBack) {
  SceneObject& wall = box("Wall", {0, 1, 0}, Vec3(1, 2, 4), 50.0f);
  wall.get<RigidBody>()->setKinematic(true);
  SceneObject& shot = ball("Shot", {-4, 1, 0});
  shot.get<RigidBody>()->setUseGravity(false);
  shot.get<RigidBody>()->setVelocity({10, 0, 0});
  seconds(1);
  EXPECT_EQ(wall.transform().position(), Vec3(0, 1, 0));
  // The wall's near face is at x = -0.5 and the ball's radius is 0.5, so its centre can get no
  // further than about -1. The limit of -0.9 leaves room for slight overlap.
  EXPECT_LT(shot.transform().position().x, -0.9f);
  EXPECT_LE(shot.get<RigidBody>()->velocity().x, 0.0f);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformAndSweepsDynamicOnes) {
  floor();
  SceneObject& pusher = box("Pusher", {-3, 0.5f, 0}, Vec3(1, 1, 3));
  pusher.get<RigidBody>()->setKinematic(true);
  SceneObject& crate = box("Crate", {0, 0.5f, 0}, Vec3(1), 0.5f);
  frames(5);
  for (int i = 0; i < 120; ++i) {
    // Moving the transform a little each frame drives the body at 4 units per second. After 120
    // frames it has gone 8 units, from -3 to 5.
    pusher.transform().localPosition.x += 4.0f / 60.0f;
    frames(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, 5.0f, 1e-4f);
  // The pusher's front face ends at 5.5, so a crate that was swept along has its centre beyond
  // that.
  EXPECT_GT(crate.transform().position().x, 5.5f);
  EXPECT_NEAR(pusher.get<RigidBody>()->position().y, 0.5f, 1e-5f);
}

// Covers three ways to move a kinematic body. A small transform change counts as motion: 0.5 in
// one step of 0.02 s is 25 units per second. A jump of 3 by transform is a placement and gives no
// speed, while movePosition over the same distance gives 150. With setPosition even a small change
// gives none.
TEST_F(RigidBodyTest, KinematicBodyMovesAtSpeedOnlyWhenDrivenThere) {
  struct Case {
    const char* how;
    float step;
    float speed;  // after the move, in units per second
  };
  const float perStep = 1.0f / 0.02f;
  for (const Case& c : {Case{"follow", 0.5f, 0.5f * perStep}, Case{"follow", 3.0f, 0.0f},
                        Case{"move", 3.0f, 3.0f * perStep}, Case{"set", 0.5f, 0.0f}}) {
    SCOPED_TRACE(std::string(c.how) + " " + std::to_string(c.step));
    SceneObject& o = box("Platform", {0, 0, 0});
    RigidBody& body = *o.get<RigidBody>();
    body.setKinematic(true);
    frames(3);
    const Vec3 to(c.step, 0, 0);
    if (std::string(c.how) == "follow") o.transform().setPosition(to);
    if (std::string(c.how) == "move") body.movePosition(to);
    if (std::string(c.how) == "set") body.setPosition(to);
    // Stepping the world directly gives exactly one step of known length, which a frame would not
    // guarantee.
    world().stepPhysics(0.02f);
    EXPECT_NEAR(body.velocity().x, c.speed, 1e-2f);
    scene().remove(o);
  }
}

TEST_F(RigidBodyTest, KinematicSwitchHoldsAndReleasesTheBody) {
  SceneObject& o = box("Avatar", {0, 5, 0});
  RigidBody& body = *o.get<RigidBody>();
  frames(20);
  ASSERT_LT(body.velocity().y, -1.0f);
  body.setKinematic(true);
  // Read after the switch. From here the body must hold this height exactly and report no
  // velocity.
  const float held = o.transform().position().y;
  frames(20);
  EXPECT_EQ(o.transform().position().y, held);
  EXPECT_EQ(body.velocity(), Vec3(0));
  body.setKinematic(false);
  frames(20);
  EXPECT_LT(o.transform().position().y, held - 0.5f);
}

TEST_F(RigidBodyTest, FrozenHeightHoldsUnderGravityAndPushes) {
  floor();
  SceneObject& target = ball("Ball", {0, 2, 0});
  RigidBody& body = *target.get<RigidBody>();
  body.setVelocity({0, -3, 0});
  body.setConstraints(Freeze::PositionY);
  // Freezing the axis clears the downward speed set before it, and does so at once, without a step
  // in between.
  EXPECT_EQ(body.velocity().y, 0.0f);
  // Struck from below at an angle: the ball takes the horizontal part only.
  SceneObject& hammer = ball("Hammer", {-2, 1, 0});
  hammer.get<RigidBody>()->setMass(5.0f);
  hammer.get<RigidBody>()->setUseGravity(false);
  // From (-2, 1), a velocity of (8, 4) leads straight to the ball at (0, 2) in a quarter of a
  // second, so the blow has an upward part that the constraint must swallow.
  hammer.get<RigidBody>()->setVelocity({8, 4, 0});
  seconds(2);
  EXPECT_EQ(target.transform().position().y, 2.0f);
  EXPECT_GT(target.transform().position().x, 0.5f);
  // Replacing the constraints as a whole lets it fall again.
  body.setConstraints(Freeze::None);
  seconds(1);
  EXPECT_LT(target.transform().position().y, 1.0f);
}

TEST_F(RigidBodyTest, RotationFreezeKeepsOrientationUnderAnOffCentreHit) {
  struct Case {
    Freeze freeze;
    bool keeps;
  };
  for (const Case& c : {Case{Freeze::Rotation, true}, Case{Freeze::None, false}}) {
    SceneObject& plank = box("Plank", {0, 5, 0}, Vec3(4, 0.5f, 1));
    plank.get<RigidBody>()->setUseGravity(false);
    plank.get<RigidBody>()->setConstraints(c.freeze);
    // The plank reaches 2 units to each side, so a hit at x = 1.8 lands close to its end and would
    // turn it if it were free.
    SceneObject& shot = ball("Shot", {1.8f, 8, 0}, 0.3f);
    shot.get<RigidBody>()->setUseGravity(false);
    shot.get<RigidBody>()->setVelocity({0, -10, 0});
    seconds(1);
    const float turned = glm::angle(plank.transform().rotation());
    if (c.keeps)
      EXPECT_EQ(turned, 0.0f);
    else
      EXPECT_GT(turned, 0.05f);
    scene().remove(plank);
    scene().remove(shot);
    // Lets a frame pass after the removals, before the next case builds its plank in the same
    // place.
    frames(1);
  }
}

TEST_F(RigidBodyTest, PlacingTheObjectMovesADynamicBodyAndKeepsItsVelocity) {
  SceneObject& o = ball("Ball", {0, 0, 0});
  RigidBody& body = *o.get<RigidBody>();
  body.setUseGravity(false);
  body.setVelocity({1, 0, 0});
  frames(3);
  // The jump to x = 10 replaces the position alone. The speed of 1 carries on and adds 25 * 0.02 =
  // 0.5 in the frames that follow.
  o.transform().setPosition({10, 0, 0});
  frames(30);  // 30 frames of 1/60 s hold 25 physics steps
  EXPECT_NEAR(o.transform().position().x, 10.0f + 25 * 0.02f, 1e-3f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-5f);
}

TEST_F(RigidBodyTest, RemovedFloorLetsARestingBodyFall) {
  SceneObject& tile = floor("Tile");
  SceneObject& cube = box("Cube", {0, 0.5f, 0});
  seconds(2);
  ASSERT_NEAR(cube.transform().position().y, 0.5f, 0.03f);
  // Bullet can put a resting body to sleep, so this also checks that losing its support sets the
  // cube moving again.
  scene().remove(tile);
  seconds(1);
  EXPECT_LT(cube.transform().position().y, -2.0f);
}

// The same inputs step to the same bits, in a second App of the same process.
TEST(RigidBodyDeterminism, IdenticalRunsGiveIdenticalPositions) {
  // Each run has its own directory and App, which is why this is a plain TEST without the fixture.
  // The directory is declared first so that it outlives the App.
  auto run = [] {
    TempDir dir;
    App app(testOptions(dir.path()));
    app.add<PhysicsWorld>();
    SceneObject& ground = app.scene().create("Floor");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.add<BoxCollider>(Vec3(20, 1, 20));
    std::vector<SceneObject*> pile;
    for (int i = 0; i < 12; ++i) {
      SceneObject& o = app.scene().create("Box");
      // Unit boxes 1.1 apart in height start without overlap. The small shifts and turns make them
      // land unevenly: box 4 starts at (0.3, 5.4, 0), turned by 28 degrees.
      o.transform().setPosition(
          {0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i), 0.2f * static_cast<float>(i % 2)});
      o.transform().setRotation(eulerDegrees(0, 7.0f * static_cast<float>(i), 0));
      o.add<RigidBody>();
      o.add<BoxCollider>();
      pile.push_back(&o);
    }
    app.run(240);
    std::vector<float> out;
    for (SceneObject* o : pile) {
      const Vec3 p = o->transform().position();
      const Quat q = o->transform().rotation();
      // Seven floats per box, compared below for equality with no tolerance.
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
  };
  const auto first = run();
  EXPECT_EQ(first, run());
  EXPECT_LT(first[1], 5.0f);  // the pile did fall
}

}  // namespace
}  // namespace party::test
