#pragma once
#include <glm/vec2.hpp>

#include "platform/ui/UIRect.h"

namespace party {

// A press as an interface element sees it, in the units of its canvas.
struct PointerEvent {
  int finger = 0;
  glm::vec2 position{0.0f};
  Rect rect;  // the handler's own rectangle
};

// Implemented by components that take presses (buttons, sliders, the joystick). The event
// system hands a press to the nearest handler on or above the graphic that was hit, and keeps
// sending that finger's drags and release to it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // A handler may turn presses away while it is not shown.
  virtual bool acceptsPresses() const { return true; }
  virtual void pointerDown(const PointerEvent&) {}
  virtual void pointerDrag(const PointerEvent&) {}
  // inside: released over the handler's rectangle; false for a cancelled touch.
  virtual void pointerUp(const PointerEvent&, bool /*inside*/) {}
  // The mouse came to rest over the handler (true) or left it (false).
  virtual void pointerHover(bool /*over*/) {}
};

}  // namespace party
