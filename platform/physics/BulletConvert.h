#pragma once
// Conversions between our math and handles and Bullet's; private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <bit>

#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace party::bullet {

inline btVector3 toBt(const Vec3& v) {
  return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const Quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline Vec3 toVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline Quat toQuat(const btQuaternion& q) {
  return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBt(const Vec3& position, const Quat& rotation) {
  return btTransform(toBt(rotation), toBt(position));
}

// A shape carries the handle of the collider it belongs to, never a pointer.
inline void tagShape(btCollisionShape& shape, Handle h) {
  shape.setUserIndex(std::bit_cast<int>(h.index));
  shape.setUserIndex2(std::bit_cast<int>(h.generation));
}
inline Handle shapeHandle(const btCollisionShape& shape) {
  return {std::bit_cast<std::uint32_t>(shape.getUserIndex()), std::bit_cast<std::uint32_t>(shape.getUserIndex2())};
}

// The collider shape hit on one side of a manifold point or ray: a body's compound names the
// child by index, a lone collider is its own shape.
inline const btCollisionShape* partShape(const btCollisionObject& object, int childIndex) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (shape && shape->isCompound()) {
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return compound->getChildShape(childIndex);
  }
  return shape;
}

}  // namespace party::bullet
