/*
 * Gives the physics tests a world, ready-made bodies and a log of the calls they receive. The
 * fixture adds PhysicsWorld to the App, and its helpers create named objects in the scene. A
 * ContactLog added to such an object records callbacks in the order they arrive, under the other
 * side's name, and the tests compare those lines after running frames.
 */
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// Writes every contact and trigger call it gets, as "begin:Other", "stay:Other", ...
struct ContactLog : Component {
  std::vector<std::string> lines;
  void OnContactBegin(const Contact& c) override { lines.push_back("begin:" + c.name); }
  void OnContactStay(const Contact& c) override { lines.push_back("stay:" + c.name); }
  void OnContactEnd(const Contact& c) override { lines.push_back("end:" + c.name); }
  void OnTriggerEnter(Collider& other) override { lines.push_back("enter:" + other.object().name()); }
  int count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

class PhysicsFixture : public AppFixture {
 protected:
  PhysicsFixture() { app().add<PhysicsWorld>(); }

  PhysicsWorld& world() { return app().get<PhysicsWorld>(); }
  // A static slab whose top face is at y = 0.
  SceneObject& floor(const std::string& name = "Floor", float width = 20.0f) {
    SceneObject& o = scene().create(name);
    o.transform().setPosition({0, -0.5f, 0});
    o.add<BoxCollider>(Vec3(width, 1, width));
    return o;
  }
  // The size holds full edge lengths, so a unit box rests on the floor with its centre at y = 0.5.
  // The body is dynamic until a test makes it kinematic.
  SceneObject& box(const std::string& name, const Vec3& at, const Vec3& size = Vec3(1), float mass = 1.0f) {
    SceneObject& o = scene().create(name);
    o.transform().setPosition(at);
    o.add<RigidBody>(mass);
    o.add<BoxCollider>(size);
    return o;
  }
  SceneObject& ball(const std::string& name, const Vec3& at, float radius = 0.5f) {
    SceneObject& o = scene().create(name);
    o.transform().setPosition(at);
    o.add<RigidBody>(1.0f);
    o.add<SphereCollider>(radius);
    return o;
  }
  // Sixty frames make a second. Rounding keeps a product just below a whole number from losing a
  // frame.
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }
};

}  // namespace party::test
