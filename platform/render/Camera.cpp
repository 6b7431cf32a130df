#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/SceneObject.h"

namespace party {

bool Camera::draws(int layer) const {
  if (layer < 0 || layer > 31) return false;
  return ((static_cast<std::uint32_t>(cullingMask) >> layer) & 1u) != 0;
}

glm::mat4 Camera::view() const {
  const Transform& t = object().transform();
  return glm::inverse(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
}

// The world is left-handed (x right, y up, z forward), so is the view.
glm::mat4 Camera::projection(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

}  // namespace party
