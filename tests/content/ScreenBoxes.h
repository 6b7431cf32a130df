#pragma once
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIRect.h"

namespace party::test {

// An avatar's outline on the screen, in window pixels, as the camera shows it: its body from
// the feet up to height (2 for the body, more with what it carries on its head).
inline Rect projectedBox(const Camera& camera, glm::ivec2 screen, const SceneObject& avatar, float height = 2.0f) {
  const glm::mat4 toClip =
      camera.projection(static_cast<float>(screen.x) / static_cast<float>(screen.y)) * camera.view();
  glm::vec2 lo(1e9f), hi(-1e9f);
  const Vec3 at = avatar.transform().position();
  for (float x : {-0.45f, 0.45f})
    for (float y : {0.0f, height})
      for (float z : {-0.45f, 0.45f}) {
        const glm::vec4 clip = toClip * glm::vec4(at + Vec3(x, y, z), 1.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        const glm::vec2 pixel{(ndc.x + 1) / 2 * static_cast<float>(screen.x),
                              (1 - ndc.y) / 2 * static_cast<float>(screen.y)};
        lo = glm::min(lo, pixel);
        hi = glm::max(hi, pixel);
      }
  return {lo, hi - lo};
}

inline bool overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

}  // namespace party::test
