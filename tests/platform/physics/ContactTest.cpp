/*
 * Checks which contact calls two touching objects get, in what order, and what happens when one of
 * them is removed, disabled or moved. Each test builds a floor and boxes through the fixture, runs
 * frames, then reads the lines gathered by ContactLog or the values kept by small local
 * components. The floor's top is at y = 0, so a unit box touches it when its centre is near 0.5,
 * which explains the starting heights.
 */
#include <gtest/gtest.h>

#include "tests/platform/physics/PhysicsFixture.h"

namespace party::test {
namespace {

class ContactTest : public PhysicsFixture {};

// "begin:X", then only "stay:X" lines, then "end:X", each with nothing else between.
void expectOneTouch(const std::vector<std::string>& lines, const std::string& other) {
  // A failed ASSERT leaves this helper, not the calling test. It also keeps front() and back() off
  // an empty list.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "begin:" + other);
  EXPECT_EQ(lines.back(), "end:" + other);
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], "stay:" + other) << i;
}

TEST_F(ContactTest, BeginStayEndReachBothSidesInOrder) {
  SceneObject& ground = floor();
  ground.setTag("Esa1");
  auto& groundLog = ground.add<ContactLog>();
  SceneObject& cube = box("Cube", {0, 1, 0});
  auto& cubeLog = cube.add<ContactLog>();
  struct TagSeen : Component {
    std::string tag;
    Vec3 normal{0};
    void OnContactBegin(const Contact& c) override {
      tag = c.tag;
      normal = c.normal;
    }
  };
  auto& seen = cube.add<TagSeen>();
  seconds(1);
  EXPECT_EQ(seen.tag, "Esa1");
  EXPECT_NEAR(seen.normal.y, 1.0f, 1e-3f);  // from the floor towards the cube
  // Lifting the cube away ends the touch. With gravity off and no velocity it cannot fall back and
  // add a second begin.
  cube.get<RigidBody>()->setPosition({0, 10, 0});
  cube.get<RigidBody>()->setUseGravity(false);
  cube.get<RigidBody>()->setVelocity({0, 0, 0});
  frames(3);
  expectOneTouch(cubeLog.lines, "Floor");
  expectOneTouch(groundLog.lines, "Cube");
  // 60 frames hold 50 physics steps. The fall from y = 1 to 0.5 uses some of them, and the rest
  // give one stay each.
  EXPECT_GT(cubeLog.count("stay:Floor"), 30);
}

TEST_F(ContactTest, OneEntryPerPairEvenWithManyContactPoints) {
  floor();
  SceneObject& slab = box("Slab", {0, 0.6f, 0}, Vec3(6, 1, 6));
  auto& log = slab.add<ContactLog>();
  frames(10);
  EXPECT_EQ(log.count("begin:Floor"), 1);
  // Each step has one stay for the pair, though a resting slab has four manifold points.
  EXPECT_EQ(log.count("stay:Floor"), static_cast<int>(log.lines.size()) - 1);
}

// Removes whatever touches it, and then the other object's body as well.
struct Crusher : Component {
  int begins = 0;
  void OnContactBegin(const Contact& c) override {
    ++begins;
    // The other object may already be gone, so the reference is tested before it is followed.
    if (c.object) scene().remove(*c.object);
  }
};

TEST_F(ContactTest, RemovingTheOtherObjectInsideACallbackIsSafe) {
  SceneObject& ground = floor();
  auto& crusher = ground.add<Crusher>();
  SceneObject& a = box("A", {-2, 0.55f, 0});
  SceneObject& b = box("B", {2, 0.55f, 0});
  const Ref<SceneObject> refA(&a), refB(&b);
  frames(10);
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  EXPECT_EQ(crusher.begins, 2);
  frames(10);  // the world steps on without the removed bodies
  EXPECT_EQ(crusher.begins, 2);
}

TEST_F(ContactTest, GoneOtherGetsNoCallsButTheSurvivorHearsTheEnd) {
  SceneObject& ground = floor();
  ground.setTag("Esa2");
  SceneObject& cube = box("Cube", {0, 0.55f, 0});
  auto& log = cube.add<ContactLog>();
  struct EndSeen : Component {
    std::string tag;
    // Starts true, so the last check fails if no end call arrives.
    bool otherLive = true;
    void OnContactEnd(const Contact& c) override {
      tag = c.tag;
      otherLive = static_cast<bool>(c.collider);
    }
  };
  auto& end = cube.add<EndSeen>();
  frames(10);
  scene().remove(ground);
  frames(3);
  EXPECT_EQ(log.lines.back(), "end:Floor");
  // Name and tag still read right in the end call, although the floor's collider is gone by then.
  EXPECT_EQ(end.tag, "Esa2");
  EXPECT_FALSE(end.otherLive);
}

TEST_F(ContactTest, RemovingABodyAndItsOwnColliderFromItsCallbackIsSafe) {
  floor();
  SceneObject& cube = box("Cube", {0, 0.55f, 0});
  struct SelfRemover : Component {
    void OnContactBegin(const Contact&) override {
      scene().removeComponent(*object().get<RigidBody>());
      scene().removeComponent(*object().get<BoxCollider>());
    }
  };
  cube.add<SelfRemover>();
  auto& log = cube.add<ContactLog>();
  frames(10);
  EXPECT_EQ(cube.get<RigidBody>(), nullptr);
  EXPECT_EQ(log.count("begin:Floor"), 1);
  // The end line must still come although the cube has lost both its body and its collider.
  EXPECT_EQ(log.lines.back(), "end:Floor");
}

TEST_F(ContactTest, DisabledColliderNeitherBlocksNorReports) {
  SceneObject& ground = floor();
  ground.get<BoxCollider>()->setEnabled(false);
  SceneObject& cube = box("Cube", {0, 1, 0});
  auto& log = cube.add<ContactLog>();
  seconds(1);
  EXPECT_LT(cube.transform().position().y, -1.0f);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ContactTest, StaticColliderFollowsItsMovedObject) {
  SceneObject& ground = floor();
  SceneObject& cube = box("Cube", {0, 0.5f, 0});
  seconds(1);
  // The floor's top goes from 0 to -2, so a cube of half height 0.5 must settle at -2 + 0.5 =
  // -1.5.
  ground.transform().setPosition({0, -2.5f, 0});
  seconds(2);
  EXPECT_NEAR(cube.transform().position().y, -1.5f, 0.03f);
}

}  // namespace
}  // namespace party::test
