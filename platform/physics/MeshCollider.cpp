/*
 * Builds a convex hull from stored points, which both entry points require to number at least
 * four.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/base/Check.h"

namespace party {

MeshCollider::MeshCollider(std::vector<Vec3> points) : points_(std::move(points)) {
  check(points_.size() >= 4, "a convex hull needs at least four points");
}

void MeshCollider::setPoints(std::vector<Vec3> points) {
  check(points.size() >= 4, "a convex hull needs at least four points");
  points_ = std::move(points);
  reshape();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) const {
  auto hull = std::make_unique<btConvexHullShape>();
  // Scale is baked into the points. Passing false puts off the bounds update, so recalcLocalAabb()
  // must follow the loop.
  for (const Vec3& p : points_) hull->addPoint(bullet::toBt(p * scale), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  return hull;
}

}  // namespace party
