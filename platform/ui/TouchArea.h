#pragma once
#include <functional>

#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace party {

// Reports a press on its rectangle and its release, wherever the finger is let go.
class TouchArea : public Component, public PointerHandler {
 public:
  std::function<void()> onDown;
  std::function<void()> onUp;

  void pointerDown(const PointerEvent&) override {
    if (onDown) onDown();
  }
  void pointerUp(const PointerEvent&, bool) override {
    if (onUp) onUp();
  }
};

}  // namespace party
