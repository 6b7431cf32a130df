/*
 * Makes a Bullet box from a full edge size and reshapes when that size changes.
 */
#include "platform/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"

namespace party {

void BoxCollider::setSize(const Vec3& size) {
  size_ = size;
  reshape();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) const {
  // Bullet takes half extents, never negative: size 2 at scale -3 gives 3.
  return std::make_unique<btBoxShape>(bullet::toBt(glm::abs(size_ * scale) * 0.5f));
}

}  // namespace party
