#include "platform/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace party {

void CapsuleCollider::setSize(float radius, float height) {
  radius_ = radius;
  height_ = height;
  reshape();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  const float radius = radius_ * std::max(s.x, s.z);
  // A capsule shorter than its two caps is a sphere.
  const float straight = std::max(0.0f, height_ * s.y - 2.0f * radius);
  return std::make_unique<btCapsuleShape>(radius, straight);
}

}  // namespace party
