#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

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
// Windows narrower than the reference keep its width of view and see more above and below,
// so a portrait window still shows what stands at the sides.
glm::mat4 Camera::projection(float aspect) const {
  float fov = glm::radians(fieldOfView);
  if (aspect > 0.0f && aspect < referenceAspect)
    fov = std::min(glm::radians(kMaxFieldOfView), 2.0f * std::atan(std::tan(fov / 2.0f) * referenceAspect / aspect));
  return glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
}

}  // namespace party
