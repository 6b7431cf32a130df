#include <gtest/gtest.h>

#include "game/characters/MovimentoPg.h"
#include "game/characters/TransformViewFix.h"
#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "tests/support/SeatedRoom.h"

namespace party {
namespace {

// Four clients seated; client 0's avatar as seen by itself and by client 1.
class AvatarSync : public test::SeatedRoom {
 protected:
  AvatarSync() : SeatedRoom({.seed = 11, .landing = 5.0, .matchesRun = true}) {
    slot = match(0).seats().NumGiocatore;
    owned = match(0).avatarOf(slot).get();
    copy = sceneOf(1).findWithTag("Pg" + std::to_string(slot));
  }
  int slot = 0;
  SceneObject* owned = nullptr;  // client 0's own
  SceneObject* copy = nullptr;
};

TEST_F(AvatarSync, RemoteCopiesFollowTheOwnersBodyAndIgnoreLocalInput) {
  ASSERT_NE(owned, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(owned, copy);
  EXPECT_FALSE(copy->get<NetworkView>()->isMine());
  EXPECT_FALSE(copy->get<MovimentoPg>()->enabled()) << "only the owner moves its avatar";
  EXPECT_FALSE(copy->parent()->findChild("CameraPg")->activeSelf());
  EXPECT_FALSE(copy->parent()->findChild("CanvasPg")->activeSelf());
  EXPECT_FALSE(owned->get<MovimentoPg>()->enabled()) << "held on the seat until a round starts";

  // Push the owner's avatar across the podium; the copy follows within a tick's travel.
  auto* body = owned->get<RigidBody>();
  for (int f = 0; f < 60; ++f) {
    body->setVelocity({2.0f, body->velocity().y, 0.0f});
    sim().step();
  }
  sim().run(1.0);
  const Vec3 a = owned->transform().position(), b = copy->transform().position();
  EXPECT_LT(glm::length(a - b), 0.3f) << "owner (" << a.x << "," << a.z << ") copy (" << b.x << "," << b.z << ")";
}

TEST_F(AvatarSync, ATickIsProjectedForwardOverItsDelay) {
  ASSERT_NE(copy, nullptr);
  auto* fix = copy->get<TransformViewFix>();
  const auto& net = sim().client(1).app->get<NetClient>();
  // Where its owner has it on the seat, a step to the side.
  const Vec3 at = copy->transform().position() + Vec3(0.1f, 0.0f, 0.0f);
  StateStream written = StateStream::forWriting();
  written.writeVec3(at);
  written.writeQuat(Quat(1, 0, 0, 0));
  written.writeVec3({5, 0, 0});
  StateStream in = StateStream::forReading(written.written());
  fix->OnStreamTick(in, TickInfo{1, net.serverTime() - 0.1});
  EXPECT_NEAR(fix->_networkPosition.x, at.x + 0.5f, 2e-3) << "5 units/s over 0.1 s";
  EXPECT_NEAR(fix->_networkPosition.y, at.y, 1e-4);
  EXPECT_NEAR(copy->get<RigidBody>()->velocity().x, 5.0f, 1e-4);
}

}  // namespace
}  // namespace party
