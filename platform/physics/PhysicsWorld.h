#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/app/Service.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace party {

class Collider;
class ContactTracker;
class RigidBody;
class SceneObject;
struct BulletWorld;
struct Registry;

struct RayHit {
  Ref<Collider> collider;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

// The physics service: one Bullet world per App, stepped at the App's fixed physics step.
// After each step dynamic bodies write their placement back, then contacts and trigger entries
// collected during the step are delivered, one per pair of colliders.
class PhysicsWorld final : public Service {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  void setGravity(const Vec3& gravity);
  Vec3 gravity() const;
  // The nearest solid collider along the ray; triggers are not hit.
  std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance) const;

  void stepPhysics(float dt) override;

 private:
  friend class Collider;
  friend class RigidBody;
  void attach(Collider& collider);
  void detach(Collider& collider);
  // Takes the collider's own world object out, whatever body it was part of.
  void release(Collider& collider);
  void attach(RigidBody& body);
  void detach(RigidBody& body);
  // Re-sorts every live collider under the body's object after the body came or went.
  void regroup(RigidBody& body);
  void rebuildCompound(RigidBody& body);
  void addBody(RigidBody& body);
  void removeBody(RigidBody& body);
  static RigidBody* nearestBody(SceneObject& from);
  void followScene();
  void writeBack();

  std::unique_ptr<BulletWorld> bullet_;
  const Registry* registry_ = nullptr;  // the scene's, to resolve the handles Bullet carries
  std::unique_ptr<ContactTracker> contacts_;
  std::vector<Ref<RigidBody>> bodies_;
  std::vector<Ref<Collider>> lone_;  // static colliders and triggers, each its own world object
};

}  // namespace party
