#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace party {

class WindowService;

// What the person watching a replay asks of the window this frame. The window's events come
// here instead of the game's input, which plays the recorded hands.
struct ViewerAsk {
  bool quit = false;
  bool togglePause = false;
  int speedSteps = 0;   // + faster, - slower
  int round = 0;        // 1..3: jump to that round's start
  int follow = -1;      // 1..4 a player's slot, 0 the recorded player's own view, 5 the free camera
  glm::vec3 move{0.0f};  // held keys of the free camera: x right, y up, z forward
  glm::vec2 look{0.0f};  // mouse drag in pixels
};

class ViewerKeys {
 public:
  ViewerAsk poll(WindowService& window);

 private:
  bool dragging_ = false;
};

}  // namespace party
