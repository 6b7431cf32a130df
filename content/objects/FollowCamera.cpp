#include "content/objects/FollowCamera.h"

#include <glm/gtc/quaternion.hpp>

namespace party::content {

void FollowCamera::OnAfterFrame() {
  if (!target) return;
  const Vec3 at = target->transform().position();
  object().transform().setPosition(at + offset);
  // Cameras look along +z: build the rotation that turns +z towards the target.
  object().transform().setRotation(glm::quatLookAtLH(glm::normalize(Vec3(0, aimHeight, 0) - offset), Vec3(0, 1, 0)));
}

}  // namespace party::content
