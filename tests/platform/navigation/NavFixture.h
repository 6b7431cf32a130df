#pragma once
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/CapsuleCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace party::test {

class NavFixture : public PhysicsFixture {
 protected:
  NavFixture() { app().add<Navigation>(app()); }

  Navigation& navigation() { return app().get<Navigation>(); }
  // A static block under root, given by its centre and size.
  SceneObject& block(SceneObject& root, const std::string& name, const Vec3& centre, const Vec3& size) {
    SceneObject& o = scene().create(name, &root);
    o.transform().setPosition(centre);
    o.add<BoxCollider>(size);
    return o;
  }
  // A square floor whose top is at height y, with a wall across the middle (x = 0) that leaves
  // a way round at both ends.
  SceneObject& floorWithWall(const std::string& name, float y) {
    SceneObject& root = scene().create(name);
    block(root, "Ground", {0, y - 0.25f, 0}, {16, 0.5f, 16});
    block(root, "Wall", {0, y + 1, 0}, {0.5f, 2, 10});
    return root;
  }
  SceneObject& walker(const Vec3& feet) {
    SceneObject& o = scene().create("Bot2");
    o.transform().setPosition(feet + Vec3(0, 0.9f, 0));
    o.add<RigidBody>(70.0f).setConstraints(Freeze::Rotation);
    o.add<CapsuleCollider>(0.35f, 1.8f);
    o.add<NavAgent>();
    return o;
  }
  static float flat(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
};

}  // namespace party::test
