#pragma once
#include <glm/vec2.hpp>

namespace party {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen. Positions are window pixels from the top-left corner.
struct Touch {
  int finger = 0;
  glm::vec2 position{0.0f};
  glm::vec2 startPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace party
