/*
 * Checks two geometry queries: the ray cast through the world and the triangle surface of a box
 * collider. The first test puts a trigger, a floor and a body with a child collider under vertical
 * rays. The second compares a scaled and turned box with sizes worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace party::test {
namespace {

class RaycastTest : public PhysicsFixture {};

TEST_F(RaycastTest, HitsTheNearestSolidColliderThroughTriggersAndBodies) {
  floor();
  SceneObject& zone = scene().create("Zone");
  zone.transform().setPosition({0, 3, 0});
  // The zone spans y 2 to 4, right in the path of the first ray, which must pass through it to the
  // floor.
  zone.add<BoxCollider>(Vec3(2)).setTrigger(true);
  SceneObject& root = box("Root", {4, 2, 0}, Vec3(0.2f));
  root.get<RigidBody>()->setKinematic(true);
  SceneObject& arm = scene().create("Arm", &root);
  arm.transform().localPosition = {0, 2, 0};
  BoxCollider& armBox = arm.add<BoxCollider>(Vec3(1));
  frames(2);

  auto down = world().raycast({0, 10, 0}, {0, -1, 0}, 50);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->collider->object().name(), "Floor");
  EXPECT_NEAR(down->distance, 10.0f, 1e-3f);
  EXPECT_NEAR(down->normal.y, 1.0f, 1e-4f);

  // The arm's centre is at y 2 + 2 = 4 and its top at 4.5, above the root's own small box, so the
  // ray meets the child first.
  auto child = world().raycast({4, 10, 0}, {0, -1, 0}, 50);
  ASSERT_TRUE(child);
  EXPECT_EQ(child->collider.get(), &armBox);
  EXPECT_NEAR(child->point.y, 4.5f, 1e-3f);

  EXPECT_FALSE(world().raycast({0, 10, 0}, {0, 1, 0}, 50));
  // Five units down from y = 10 ends at 5, short of both the zone and the floor.
  EXPECT_FALSE(world().raycast({0, 10, 0}, {0, -1, 0}, 5));
}

TEST_F(RaycastTest, WorldSurfaceOfABoxIsItsTwelveOutwardTriangles) {
  SceneObject& o = scene().create("Block");
  o.transform().setPosition({1, 2, 3});
  o.transform().setRotation(eulerDegrees(0, 90, 0));
  o.transform().localScale = {2, 1, 1};
  BoxCollider& c = o.add<BoxCollider>(Vec3(1, 2, 3));
  const TriangleMesh mesh = c.worldSurface();
  ASSERT_EQ(mesh.vertices.size(), 8u);
  ASSERT_EQ(mesh.indices.size(), 36u);
  Vec3 lo(1e9f), hi(-1e9f);
  for (const Vec3& v : mesh.vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Scaled to 2 x 2 x 3, then turned a quarter about y: 3 wide in x, 2 in z.
  EXPECT_NEAR(hi.x - lo.x, 3.0f, 1e-3f);
  EXPECT_NEAR(hi.y - lo.y, 2.0f, 1e-3f);
  EXPECT_NEAR(hi.z - lo.z, 2.0f, 1e-3f);
  const Vec3 middle{1, 2, 3};
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3& a = mesh.vertices[mesh.indices[t]];
    const Vec3& b = mesh.vertices[mesh.indices[t + 1]];
    const Vec3& d = mesh.vertices[mesh.indices[t + 2]];
    // The cross product follows the winding order. A positive dot product with the direction from
    // the box's centre to the triangle's centre means the face points outwards.
    EXPECT_GT(glm::dot(glm::cross(b - a, d - a), (a + b + d) / 3.0f - middle), 0.0f);
  }
}

}  // namespace
}  // namespace party::test
