#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace party {

class SceneObject;

using Vec3 = glm::vec3;
using Quat = glm::quat;

// Degrees, applied as the world's usual y-up Euler order (z, then x, then y).
Quat eulerDegrees(float x, float y, float z);
Vec3 toEulerDegrees(const Quat& q);

// Local placement relative to the parent; world values are derived through the parent chain.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale{1.0f};

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  glm::mat4 localToWorld() const;

 private:
  SceneObject& owner_;
};

}  // namespace party
