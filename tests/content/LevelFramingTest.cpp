#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/objects/LevelFraming.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/base/Check.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Simulation;

// Moments of the labyrinth's first 15 s of play at which a hedge stands between the camera on
// screen and the own avatar's body.
int hiddenFrames(bool steep) {
  test::TempDir dir;
  Simulation::Options o;
  o.seed = 3;
  o.dataDir = dir.path();
  o.levels = {1, 0, 2};
  Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  App& app = *sim.client(0).app;
  if (!steep) m.interface().Livelli[1]->get<content::FollowPitch>()->degrees = 0.0f;  // the usual angle
  check(sim.runUntil([&] { return m.flags().RoundInCorso; }, 80.0), "the labyrinth's round starts");
  int hidden = 0;
  for (int k = 0; k < 60 && m.flags().RoundInCorso && !m.isOut(m.seats().NumGiocatore); ++k, sim.run(0.25)) {
    const SceneObject& own = *m.avatarOf(m.seats().NumGiocatore);
    const Vec3 eye = app.get<Renderer>().mainCamera()->object().transform().position();
    const Vec3 body = own.transform().position() + Vec3(0, 0.5f, 0);  // the legs and belly
    const auto hit = app.get<PhysicsWorld>().raycast(eye, glm::normalize(body - eye), glm::length(body - eye));
    const SceneObject* struck = hit && hit->collider ? hit->collider->object().parent() : nullptr;
    const bool anAvatar = struck && struck->tag().starts_with("Pg");  // the own, or one in front
    hidden += hit && !anAvatar ? 1 : 0;
  }
  return hidden;
}

// In the labyrinth the follow camera looks from nearly overhead: no hedge ever hides the player
// running along it, as one does from the usual angle.
TEST(LevelFraming, NoHedgeHidesTheOwnAvatarInTheLabyrinthAsOneDoesFromTheUsualAngle) {
  EXPECT_EQ(hiddenFrames(true), 0);
  EXPECT_GT(hiddenFrames(false), 0) << "the check sees a hidden avatar";
}

}  // namespace
}  // namespace party
