/*
 * A ball-shaped collider that keeps its radius unscaled; scale enters when makeShape builds the
 * Bullet shape.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace party {

class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}
  float radius() const { return radius_; }
  void setRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

 private:
  float radius_;
};

}  // namespace party
