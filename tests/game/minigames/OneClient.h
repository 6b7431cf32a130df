#pragma once
#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/AppFixture.h"

namespace party::test {

// One headless game client with the whole scene, out of any room: its match controller counts as
// its own, so it is the match owner.
class OneClient : public ::testing::Test {
 protected:
  OneClient() : sim(makeOptions(), wiring::inMemoryRooms()) {}
  static content::Simulation::Options makeOptions(const TempDir& d) {
    content::Simulation::Options o;
    o.autoplay = false;
    o.dataDir = d.path();
    return o;
  }
  content::Simulation::Options makeOptions() { return makeOptions(dir); }

  App& app() { return *sim.client(0).app; }
  Scene& scene() { return app().scene(); }
  Multiplayer& m() { return sim.match(0); }
  void run(double seconds) { sim.run(seconds); }
  // A solid floor to stand things on, well away from the podium.
  SceneObject& floor(Vec3 at) {
    SceneObject& o = scene().create("Pavimento");
    o.transform().localPosition = at;
    o.add<BoxCollider>(Vec3(20, 1, 20));
    return o;
  }

  TempDir dir;
  content::Simulation sim;
};

}  // namespace party::test
