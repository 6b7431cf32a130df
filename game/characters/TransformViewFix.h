#pragma once
#include "game/match/StreamChecks.h"
#include "platform/net/StateStream.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

// Carries the avatar's body from its owner to the other clients and steers the remote copies
// towards it, projected forward over the tick's delay. A body the match's checks refuse is not
// taken: the copy goes on from the last one taken.
class TransformViewFix : public Component, public StreamObserver {
 public:
  Vec3 _networkPosition{0.0f};
  Quat _networkRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Ref<RigidBody> _rb;

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnStreamTick(StateStream& stream, const TickInfo& info) override;

 private:
  bool ownedHere() const;

  Ref<StreamChecks> checks_;
  StreamChecks::Track track_;
};

// A step of at most maxDistance from current straight towards target; a closer target is reached.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// A turn of at most maxDegrees from current towards target; a closer target is reached.
Quat rotateTowards(const Quat& current, const Quat& target, float maxDegrees);

}  // namespace party
