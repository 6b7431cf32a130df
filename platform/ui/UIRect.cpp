/*
 * Turns anchors, pivot, offset and size into a rectangle inside a given parent, and sets up the
 * common case of filling that parent.
 */
#include "platform/ui/UIRect.h"

#include "platform/scene/SceneObject.h"

namespace party {

Rect UIRect::place(const Rect& parent) const {
  const glm::vec2 a0 = parent.min + anchorMin * parent.size;
  const glm::vec2 a1 = parent.min + anchorMax * parent.size;
  const glm::vec2 extent = (a1 - a0) + size;
  const glm::vec2 pivotAt = a0 + (a1 - a0) * pivot + offset;
  // Along one axis, a parent 400 wide with anchors 0 and 1, size -20 and pivot 0.5 gives extent
  // 380, the pivot at 200 and the left edge at 10.
  return Rect{pivotAt - extent * pivot, extent};
}

UIRect& UIRect::stretch(SceneObject& object) {
  UIRect& r = object.add<UIRect>();
  r.anchorMin = glm::vec2(0.0f);
  r.anchorMax = glm::vec2(1.0f);
  r.size = glm::vec2(0.0f);
  return r;
}

}  // namespace party
