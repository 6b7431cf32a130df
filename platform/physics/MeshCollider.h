#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace party {

// The convex hull of a set of points given in the object's own frame.
class MeshCollider final : public Collider {
 public:
  explicit MeshCollider(std::vector<Vec3> points);
  const std::vector<Vec3>& points() const { return points_; }
  void setPoints(std::vector<Vec3> points);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

 private:
  std::vector<Vec3> points_;
};

}  // namespace party
