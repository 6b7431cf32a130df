/*
 * Times single physics steps in a scene of static boxes, triggers and moving bodies. The bodies
 * get a new horizontal velocity before each step, so they keep moving and touching things.
 */
#include <cmath>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "platform/app/App.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace party {
namespace {

// A level's worth: 300 floor tiles, 12 bodies running about on them, 8 trigger volumes.
void physics_step_us(benchmark::State& state) {
  AppOptions o;
  o.printLog = false;
  o.dataDir = std::filesystem::temp_directory_path() / "party-bench-physics";
  App app(o);
  PhysicsWorld& world = app.add<PhysicsWorld>();
  Scene& scene = app.scene();
  for (int i = 0; i < 300; ++i) {
    SceneObject& tile = scene.create("Cubo");
    // Twenty tiles to a row, fifteen rows, one unit apart: tile 45 lies at x -5, z -5.5.
    tile.transform().setPosition({static_cast<float>(i % 20) - 10.0f, -0.5f, static_cast<float>(i / 20) - 7.5f});
    tile.add<BoxCollider>(Vec3(1));
  }
  for (int i = 0; i < 8; ++i) {
    SceneObject& zone = scene.create("Zone");
    zone.transform().setPosition({static_cast<float>(i) * 2.5f - 9.0f, 0.5f, 0});
    zone.add<BoxCollider>(Vec3(1.5f)).setTrigger(true);
  }
  std::vector<RigidBody*> bodies;
  for (int i = 0; i < 12; ++i) {
    SceneObject& b = scene.create("Body");
    b.transform().setPosition({static_cast<float>(i % 4) * 3.0f - 4.5f, 1.0f, static_cast<float>(i / 4) * 3.0f - 3.0f});
    RigidBody& body = b.add<RigidBody>();
    if (i % 3 == 0) {
      b.add<SphereCollider>(0.4f);
    } else if (i % 3 == 1) {
      // An upright capsule would topple over without this.
      body.setConstraints(Freeze::Rotation);
      b.add<CapsuleCollider>(0.35f, 1.8f);
    } else {
      b.add<BoxCollider>(Vec3(0.8f));
    }
    bodies.push_back(&body);
  }
  // Runs before the timed loop, so the first work on the new scene isn't measured.
  app.run(30);
  int step = 0;
  for (auto _ : state) {
    // Each body runs round its own circle, as driven avatars do.
    const float phase = static_cast<float>(step++) * 0.05f;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      // Bodies are one radian apart. At 0.05 radians a step a circle takes about 126 steps, with a
      // radius near 1.2 units.
      const float a = phase + static_cast<float>(i);
      const Vec3 v = bodies[i]->velocity();
      // Keeps the vertical speed, so gravity and floor contacts still act on the body.
      bodies[i]->setVelocity({3.0f * std::cos(a), v.y, 3.0f * std::sin(a)});
    }
    world.stepPhysics(1.0f / 50.0f);
  }
}
BENCHMARK(physics_step_us)->Name("physics.step_us")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace party
