#pragma once
#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace party {

// The root of an interface: its children are laid out in canvas units and scaled to the
// screen. The scale keeps the reference size's proportions, leaning on width (0) or height (1).
class Canvas : public Component {
 public:
  glm::vec2 referenceSize{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;  // greater: drawn later, on top, and first to take presses

  // Pixels per canvas unit on a screen of this size.
  float scaleFor(glm::vec2 screen) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace party
