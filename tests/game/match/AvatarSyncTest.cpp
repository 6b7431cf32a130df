/*
 * Compares one client's avatar with the copy of it on another client, first by pushing the real
 * body and letting the network carry it, then by feeding the copy one hand-written tick. The
 * fixture seats four clients, lets the avatars settle, and looks up both objects by the slot of
 * client 0. The scenes own these objects, and the tests check the pointers before using them.
 */
#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/Simulation.h"
#include "game/characters/MovimentoPg.h"
#include "game/characters/TransformViewFix.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Simulation;

// Four clients seated; client 0's avatar as seen by itself and by client 1.
class AvatarSync : public ::testing::Test {
 protected:
  AvatarSync() : sim(makeOptions(), wiring::inMemoryRooms()) {
    const bool seated = sim.runUntil(
        [&] {
          for (int i = 0; i < 4; ++i)
            if (!sim.match(i).PartitaIniziata) return false;
          return true;
        },
        20.0);
    EXPECT_TRUE(seated);
    sim.run(5.0);  // the avatars drop onto their seats
    slot = sim.match(0).NumGiocatore;
    owner = sim.match(0).avatarOf(slot).get();
    copy = sim.client(1).app->scene().findWithTag("Pg" + std::to_string(slot));
  }
  Simulation::Options makeOptions() {
    Simulation::Options o;
    o.clients = 4;
    o.seed = 11;
    o.dataDir = dir.path();
    return o;
  }
  // Declared before sim because building sim already needs this path.
  test::TempDir dir;
  Simulation sim;
  int slot = 0;
  SceneObject* owner = nullptr;
  SceneObject* copy = nullptr;
};

TEST_F(AvatarSync, RemoteCopiesFollowTheOwnersBodyAndIgnoreLocalInput) {
  ASSERT_NE(owner, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(owner, copy);
  EXPECT_FALSE(copy->get<NetworkView>()->isMine());
  EXPECT_FALSE(copy->get<MovimentoPg>()->enabled()) << "only the owner moves its avatar";
  EXPECT_FALSE(copy->parent()->findChild("CameraPg")->activeSelf());
  EXPECT_FALSE(copy->parent()->findChild("CanvasPg")->activeSelf());
  EXPECT_FALSE(owner->get<MovimentoPg>()->enabled()) << "held on the seat until a round starts";

  // Push the owner's avatar across the podium; the copy follows within a tick's travel.
  auto* body = owner->get<RigidBody>();
  for (int f = 0; f < 60; ++f) {
    // The sideways speed is set again on each step, while the vertical speed is passed through so
    // that falling and ground contact go on as usual.
    body->setVelocity({2.0f, body->velocity().y, 0.0f});
    sim.step();
  }
  // Gives the last ticks time to arrive, so the comparison is made with the body no longer being
  // pushed.
  sim.run(1.0);
  const Vec3 a = owner->transform().position(), b = copy->transform().position();
  EXPECT_LT(glm::length(a - b), 0.3f) << "owner (" << a.x << "," << a.z << ") copy (" << b.x << "," << b.z << ")";
}

TEST_F(AvatarSync, ATickIsProjectedForwardOverItsDelay) {
  ASSERT_NE(copy, nullptr);
  auto* fix = copy->get<TransformViewFix>();
  const auto& net = sim.client(1).app->get<NetClient>();
  StateStream written = StateStream::forWriting();
  // The order is part of the format: position, then rotation, then velocity.
  written.writeVec3({1, 2, 3});
  written.writeQuat(Quat(1, 0, 0, 0));
  written.writeVec3({5, 0, 0});
  StateStream in = StateStream::forReading(written.written());
  // The tick is stamped 0.1 s in the past, so x becomes 1 + 5 * 0.1 = 1.5, while y has no speed
  // and stays at 2.
  fix->OnStreamTick(in, TickInfo{1, net.serverTime() - 0.1});
  EXPECT_NEAR(fix->_networkPosition.x, 1.5f, 2e-3) << "5 units/s over 0.1 s";
  EXPECT_NEAR(fix->_networkPosition.y, 2.0f, 1e-4);
  EXPECT_NEAR(copy->get<RigidBody>()->velocity().x, 5.0f, 1e-4);
}

}  // namespace
}  // namespace party
