#pragma once
#include "platform/physics/Collider.h"

namespace party {

// Upright along the object's y axis; the height includes both end caps.
class CapsuleCollider final : public Collider {
 public:
  explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f) : radius_(radius), height_(height) {}
  float radius() const { return radius_; }
  float height() const { return height_; }
  void setSize(float radius, float height);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

 private:
  float radius_;
  float height_;
};

}  // namespace party
