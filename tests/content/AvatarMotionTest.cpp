#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "apps/wiring/InMemoryRooms.h"
#include "content/objects/AvatarMotion.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/PugnoSkill.h"
#include "platform/net/NetClient.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Simulation;

// Four clients seated: the avatars of clients 0 and 1, as each of the two has them.
class AvatarMotion : public ::testing::Test {
 protected:
  AvatarMotion() : sim(options(), wiring::inMemoryRooms()) {
    EXPECT_TRUE(sim.runUntil(
        [&] { return sim.match(0).flags().PartitaIniziata && sim.match(1).flags().PartitaIniziata; }, 20.0));
    sim.run(5.0);  // the avatars drop onto their seats
    slot = sim.match(0).seats().NumGiocatore;
    other = sim.match(1).seats().NumGiocatore;
  }
  Simulation::Options options() {
    Simulation::Options o;
    o.clients = 4;
    o.seed = 11;
    o.dataDir = dir.path();
    return o;
  }
  AnimationController& controller(int client, int seat) {
    SceneObject* avatar = sim.client(client).app->scene().findWithTag("Pg" + std::to_string(seat));
    check(avatar != nullptr, "every client has every seat's avatar");
    return *avatar->get<AnimationController>();
  }
  SceneObject& ownAvatar() { return *sim.match(0).avatarOf(slot); }
  // Steps until the seat's controller shows it on the owner and on a copy alike.
  bool shownOnBoth(int seat, const std::function<bool(const AnimationController&)>& shows, double seconds = 2.0) {
    bool owner = false, copy = false;
    sim.runUntil(
        [&] {
          owner = owner || shows(controller(0, seat));
          copy = copy || shows(controller(1, seat));
          return owner && copy;
        },
        seconds);
    return owner && copy;
  }

  test::TempDir dir;
  Simulation sim;
  int slot = 0, other = 0;
};

TEST_F(AvatarMotion, EachStatesParametersReachTheControllerOnTheOwnerAndTheCopies) {
  using content::kFallParameter, content::kHitParameter, content::kPunchParameter, content::kSpeedParameter,
      content::kWaveParameter;
  EXPECT_TRUE(shownOnBoth(slot, [](const auto& c) { return c.getBool(kWaveParameter); })) << "waving on the seat";

  // Seated avatars are held; in play they run.
  ASSERT_TRUE(
      sim.runUntil([&] { return sim.match(0).flags().RoundInCorso && sim.match(1).flags().RoundInCorso; }, 40.0));
  auto& body = *ownAvatar().get<RigidBody>();
  EXPECT_TRUE(shownOnBoth(slot, [&](const auto& c) {
    body.setVelocity({4.0f, body.velocity().y, 0.0f});
    return c.getFloat(kSpeedParameter) > 2.5f;
  })) << "running";

  ownAvatar().get<PugnoSkill>()->Skilla();
  EXPECT_TRUE(shownOnBoth(slot, [](const auto& c) { return c.getFloat(kPunchParameter) > 0.0f; })) << "punching";

  // A punch thrown from just behind client 1's avatar, straight into it.
  const Vec3 target = controller(1, other).object().transform().position();
  sim.client(1).app->get<NetClient>().spawn("Pugno", target + Vec3(0, 0.8f, -1.0f), Quat(1, 0, 0, 0));
  EXPECT_TRUE(shownOnBoth(other, [](const auto& c) { return c.getBool(kHitParameter); })) << "hit";

  // Lifted high a unit a frame (a leap from one tick to the next is no copy's to take), then let go.
  for (int k = 0; k < 20; ++k) {
    body.setPosition(body.position() + Vec3(0, 1.0f, 0));
    sim.step();
  }
  EXPECT_TRUE(shownOnBoth(
      slot, [](const auto& c) { return c.getBool(kFallParameter); }, 3.0))
      << "falling";

  // The results set these on every client's copy of each avatar.
  for (const char* trigger : {"Vittoria", "Sconfitta"}) {
    for (int client : {0, 1}) controller(client, slot).setTrigger(trigger);
    EXPECT_TRUE(shownOnBoth(slot, [&](const auto& c) { return c.isInState(trigger); })) << trigger;
  }
}

}  // namespace
}  // namespace party
