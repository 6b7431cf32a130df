/*
 * Sends a body's position, rotation and velocity from its owner and makes the other copies follow.
 * A received tick sets the target position and rotation and the body's velocity; each physics step
 * then moves the copy a little towards that target. Reads must keep the order of the writes.
 * Without a rigid body nothing is sent or steered.
 */
#include "game/characters/TransformViewFix.h"

#include <cmath>

#include "platform/app/App.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "platform/scene/Scene.h"

namespace party {

namespace {
// Projecting further than this is guessing; a send time from long ago would fling the copy away.
constexpr float kLongestLag = 1.0f;
}  // namespace

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
  const Vec3 to = target - current;
  const float dist = glm::length(to);
  if (dist <= maxDistance || dist == 0.0f) return target;
  return current + to / dist * maxDistance;
}

Quat rotateTowards(const Quat& current, const Quat& target, float maxDegrees) {
  // A quaternion and its negative are the same rotation, hence the absolute value; the cap at 1
  // keeps rounding from pushing acos out of its domain.
  const float cosHalf = std::min(1.0f, std::abs(glm::dot(current, target)));
  const float angle = glm::degrees(2.0f * std::acos(cosHalf));
  if (angle <= maxDegrees || angle == 0.0f) return target;
  // The fraction of the turn to make: 2 degrees allowed out of 90 gives 2/90.
  return glm::slerp(current, target, maxDegrees / angle);
}

void TransformViewFix::OnCreate() {
  _rb = object().get<RigidBody>();
  // Until the first tick the copy stays where it was spawned rather than steering to the origin.
  _networkPosition = object().transform().position();
  _networkRotation = object().transform().rotation();
  if (SceneObject* manager = scene().find("Manager2")) checks_ = manager->get<StreamChecks>();
}

bool TransformViewFix::ownedHere() const {
  // An object without a network view counts as owned here, so it is never steered.
  const NetworkView* view = object().get<NetworkView>();
  return !view || view->isMine();
}

void TransformViewFix::OnStreamTick(StateStream& stream, const TickInfo& info) {
  if (!_rb) return;
  if (stream.isWriting()) {
    stream.writeVec3(_rb->position());
    stream.writeQuat(_rb->rotation());
    stream.writeVec3(_rb->velocity());
    return;
  }
  // Read into a local first, so a short or refused tick leaves the current target untouched.
  StreamChecks::Body body;
  if (!stream.readVec3(body.position) || !stream.readQuat(body.rotation) || !stream.readVec3(body.velocity)) return;
  if (checks_ && !checks_->takesBody(info.sender, object(), body, track_)) return;
  _networkPosition = body.position;
  _networkRotation = body.rotation;
  _rb->setVelocity(body.velocity);
  const NetClient* net = app().find<NetClient>();
  const double now = net ? net->serverTime() : info.sentServerTime;
  const float lag = std::min(kLongestLag, std::abs(static_cast<float>(now - info.sentServerTime)));
  // Uses the velocity set just above, so that must come first. At 3 units per second and a lag of
  // 0.1 s the target moves 0.3 units ahead.
  _networkPosition += _rb->velocity() * lag;
}

void TransformViewFix::OnPhysicsStep() {
  if (ownedHere() || !_rb) return;
  const float step = app().time().deltaTime();
  // The correction is limited to 1 unit and 100 degrees per second: a step of 0.02 s allows 0.02
  // units and 2 degrees. It comes on top of the velocity the body already has.
  _rb->setPosition(moveTowards(_rb->position(), _networkPosition, step));
  _rb->setRotation(rotateTowards(_rb->rotation(), _networkRotation, 100.0f * step));
}

}  // namespace party
