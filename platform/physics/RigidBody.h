#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

class btRigidBody;
class btCompoundShape;

namespace party {

class Collider;
class PhysicsWorld;

// Axes a body may not move along or turn about, in world axes. Set as a whole: a new value
// replaces the old one.
enum class Freeze : std::uint8_t {
  None = 0,
  PositionX = 1 << 0,
  PositionY = 1 << 1,
  PositionZ = 1 << 2,
  RotationX = 1 << 3,
  RotationY = 1 << 4,
  RotationZ = 1 << 5,
  Position = PositionX | PositionY | PositionZ,
  Rotation = RotationX | RotationY | RotationZ,
  All = Position | Rotation,
};
constexpr Freeze operator|(Freeze a, Freeze b) {
  return static_cast<Freeze>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool has(Freeze set, Freeze axis) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(axis)) == static_cast<std::uint8_t>(axis);
}

// A simulated body made of the colliders on its object and its children. A dynamic body writes
// its placement back to the object after each step; a kinematic one follows the object (moved
// by game code) and pushes dynamic bodies out of its way. Placing the object by hand moves a
// dynamic body too, keeping its velocity.
class RigidBody final : public Component {
 public:
  explicit RigidBody(float mass = 1.0f);
  ~RigidBody() override;

  Vec3 position() const;
  // Places the body there at once: nothing on the way is pushed.
  void setPosition(const Vec3& world);
  // Takes the body there during the next step: a kinematic body moves at the speed that takes,
  // however far it is, and gives that speed to what it runs into. For a dynamic body it is the
  // same as setPosition.
  void movePosition(const Vec3& world);
  Quat rotation() const;
  void setRotation(const Quat& world);

  // A kinematic body's velocity is what its moves give it, and setting one is ignored. Frozen
  // position axes are masked out of what is set.
  Vec3 velocity() const;
  void setVelocity(const Vec3& velocity);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& radiansPerSecond);
  void addImpulse(const Vec3& impulse);

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  Freeze constraints() const { return freeze_; }
  void setConstraints(Freeze freeze);
  float mass() const { return mass_; }
  void setMass(float mass);
  bool useGravity() const { return gravity_; }
  void setUseGravity(bool gravity);
  // Velocity lost per second, as a fraction; 0 keeps it all.
  void setDrag(float linear, float angular);

  // The solid colliders it is made of; triggers it carries are not among them.
  const std::vector<Ref<Collider>>& colliders() const { return parts_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  // Applies mass, gravity, constraints and damping to the Bullet body.
  void applySettings();

  float mass_;
  bool kinematic_ = false;
  Freeze freeze_ = Freeze::None;
  bool gravity_ = true;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vec3 pendingVelocity_{0.0f};  // set before the body entered the world
  Vec3 pendingAngular_{0.0f};
  // How the next change of the object's placement reaches a kinematic body.
  enum class Move { Follow, Jump, Sweep };
  Move move_ = Move::Follow;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Ref<Collider>> parts_;
  Vec3 lastPosition_{0.0f};  // the placement last written to or read from the object
  Quat lastRotation_{1, 0, 0, 0};
};

}  // namespace party
