/*
 * Derives world placement by recursing through the owner's parents. Nothing is cached, so a moved
 * ancestor shows at once and the cost grows with depth. Points are scaled, then rotated, then
 * moved; the inverse undoes these steps in reverse order.
 */
#include "platform/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"

namespace party {

Quat eulerDegrees(float x, float y, float z) {
  const Quat qx = glm::angleAxis(glm::radians(x), Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(glm::radians(y), Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(glm::radians(z), Vec3(0, 0, 1));
  return qy * qx * qz;
}

Vec3 toEulerDegrees(const Quat& q) {
  // Inverse of eulerDegrees for the y * x * z order.
  const glm::mat3 m = glm::mat3_cast(q);
  // Rounding can push the sine slightly past 1, where asin would give NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  const float x = std::asin(sx);
  float y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90, y and z turn about the same axis and cannot be told apart, so y takes
    // the whole turn: (90, 30, 10) comes back as (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return glm::degrees(Vec3(x, y, z));
}

Vec3 Transform::position() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().transformPoint(localPosition) : localPosition;
}

Quat Transform::rotation() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().rotation() * localRotation : localRotation;
}

Vec3 Transform::lossyScale() const {
  const SceneObject* parent = owner_.parent();
  return parent ? parent->transform().lossyScale() * localScale : localScale;
}

void Transform::setPosition(const Vec3& world) {
  const SceneObject* parent = owner_.parent();
  localPosition = parent ? parent->transform().inverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quat& world) {
  const SceneObject* parent = owner_.parent();
  localRotation = parent ? glm::inverse(parent->transform().rotation()) * world : world;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  // Needs a nonzero scale on each axis. With an unrotated parent at x 10 and scale 2, world x 14
  // gives (14 - 10) / 2 = 2.
  return (glm::inverse(rotation()) * (world - position())) / lossyScale();
}

glm::mat4 Transform::localToWorld() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), position()) * glm::mat4_cast(rotation());
  return glm::scale(m, lossyScale());
}

}  // namespace party
