#pragma once
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

class btCollisionShape;
class btCollisionObject;

namespace party {

class PhysicsWorld;
class RigidBody;

// Triangles in world space, for navigation surfaces.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle, counter-clockwise seen from outside
};

// The base of every collider. It moves with the nearest live rigid body on its object or above
// it; with none it is static and follows its own transform when game code moves it. A trigger
// has no contact response and reports entries instead of contacts. Disabling the component
// takes the collider out of the world.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  // Offset of the shape from the object's origin, in the object's own frame.
  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& center);

  // The body this collider moves with, or null when it is static.
  RigidBody* attachedBody() const;
  // The shape's outer surface in world space (curved shapes approximated).
  TriangleMesh worldSurface() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape at the given world scale, centred on its own origin.
  virtual std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const = 0;
  // Subclasses call this after changing a dimension, so a live collider picks it up.
  void reshape();

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  // Where the shape sits in the world: the object's placement with the centre offset applied.
  Vec3 shapePosition() const;

  bool trigger_ = false;
  Vec3 center_{0.0f};
  bool attached_ = false;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> lone_;  // a static collider or a trigger: its own world object
  Ref<RigidBody> body_;
  Vec3 lastPosition_{0.0f};  // the placement last given to Bullet, to notice moves
  Quat lastRotation_{1, 0, 0, 0};
  Vec3 lastScale_{1.0f};
};

}  // namespace party
