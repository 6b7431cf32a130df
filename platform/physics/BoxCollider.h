/*
 * Keeps a box's dimensions, 1 on each axis unless given, and leaves attachment and placement to
 * the Collider base class.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace party {

class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(const Vec3& size = Vec3(1.0f)) : size_(size) {}
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& size);

 protected:
  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;

 private:
  Vec3 size_;
};

}  // namespace party
