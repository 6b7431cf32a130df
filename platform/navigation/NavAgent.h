#pragma once
#include "platform/navigation/NavPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace party {

class Navigation;
class RigidBody;

// Walks its object's rigid body along a navmesh path by setting the body's horizontal velocity,
// so collisions still push it and gravity still pulls it. Disabled, it stops steering and leaves
// the body to physics. Needs a RigidBody on the same object and a surface of the Navigation
// service under it. On an animated object the velocity is written when the animation hands
// over its root motion, the moment a player's avatar takes its own, so each frame the body has
// one writer and the running clip and the motion stay together.
class NavAgent final : public Component {
 public:
  float speed = 3.5f;             // units per second
  float acceleration = 8.0f;      // units per second per second, speeding up and braking
  float stoppingDistance = 0.0f;  // arrived once the path left is this short
  float angularSpeed = 360.0f;    // degrees per second of turning to face the way it walks
  bool updateRotation = true;

  // Takes effect at the next update; kept while disabled, for when the agent is enabled again.
  void setDestination(const Vec3& world);
  const Vec3& destination() const { return destination_; }
  bool hasPath() const { return path_.status != NavPathStatus::None; }
  NavPathStatus pathStatus() const { return path_.status; }
  // Along the path from the agent to its end; infinite with no path.
  float remainingDistance() const;
  // The horizontal velocity the agent steers its body at (y is always 0).
  Vec3 velocity() const { return {velocity_.x, 0.0f, velocity_.y}; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRootMotion() override;

 private:
  friend class Navigation;
  void update(float dt, Navigation& navigation);
  void plan(Navigation& navigation, const Vec3& from);
  void turnTowards(const Vec3& direction, float dt);
  void drive(RigidBody& body);
  // The way it wants to go, turned aside while another body blocks it.
  glm::vec2 unblock(glm::vec2 wanted, const Vec3& at, float dt);

  Ref<RigidBody> body_;
  Vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool replan_ = false;
  float sincePlan_ = 0.0f;
  NavPath path_;
  std::size_t corner_ = 0;  // the corner being walked to
  glm::vec2 velocity_{0.0f};
  bool steering_ = false;  // velocity_ holds this frame's steering, not yet written
  Vec3 lastAt_{0.0f};
  float blocked_ = 0.0f;   // seconds held back
  float sidestep_ = 0.0f;  // seconds of turning aside left
};

}  // namespace party
