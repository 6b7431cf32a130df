/*
 * Turns the radius and the object's scale into a Bullet sphere, and calls reshape() after each
 * radius change.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace party {

void SphereCollider::setRadius(float radius) {
  radius_ = radius;
  reshape();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  // A Bullet sphere has one radius, so the largest axis decides: radius 0.5 at scale (1, -3, 2)
  // gives 1.5.
  return std::make_unique<btSphereShape>(radius_ * std::max({s.x, s.y, s.z}));
}

}  // namespace party
