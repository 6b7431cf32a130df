#pragma once
#include <algorithm>

#include <glm/vec2.hpp>

#include "platform/scene/Component.h"

namespace party {

// Keeps what its object holds inside its rectangle: when the rectangle is smaller than the
// design size, everything under it is laid out at the design size and drawn smaller, in
// proportion, instead of spilling out of the window.
class FitBox : public Component {
 public:
  FitBox() = default;
  explicit FitBox(glm::vec2 designSize) : design(designSize) {}

  glm::vec2 design{1280.0f, 720.0f};  // canvas units the contents need

  // The factor (at most 1) that brings the design size within this rectangle size.
  float shrinkFor(glm::vec2 available) const {
    if (design.x <= 0.0f || design.y <= 0.0f) return 1.0f;
    return std::clamp(std::min(available.x / design.x, available.y / design.y), 0.01f, 1.0f);
  }
};

}  // namespace party
