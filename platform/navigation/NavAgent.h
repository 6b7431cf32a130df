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
// service under it.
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

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  void update(float dt, Navigation& navigation);
  void plan(Navigation& navigation, const Vec3& from);
  void turnTowards(const Vec3& direction, float dt);

  Ref<RigidBody> body_;
  Vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool replan_ = false;
  float sincePlan_ = 0.0f;
  NavPath path_;
  std::size_t corner_ = 0;  // the corner being walked to
};

}  // namespace party
