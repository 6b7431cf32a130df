#pragma once
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace party {

// A rectangle in canvas units, x right and y down.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

// Places an interface object inside its parent's rectangle. Anchors are fractions of the
// parent: (0, 0) its top-left corner, (1, 1) its bottom-right. With both anchors equal the
// object is size big; with them apart it stretches between them, size adding to the stretch.
// The pivot (a fraction of the object itself) sits at the anchor point plus offset.
class UIRect : public Component {
 public:
  UIRect() = default;
  UIRect(glm::vec2 anchor, glm::vec2 offsetFromAnchor, glm::vec2 sizeUnits)
      : anchorMin(anchor), anchorMax(anchor), offset(offsetFromAnchor), size(sizeUnits) {}

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 offset{0.0f};
  glm::vec2 size{100.0f};

  // Where this object lies inside the given parent rectangle.
  Rect place(const Rect& parent) const;
  // Fills the parent exactly.
  static UIRect& stretch(class SceneObject& object);
};

}  // namespace party
