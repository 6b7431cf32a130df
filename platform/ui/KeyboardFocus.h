#pragma once
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

struct UiNode;

// Moving through the interface without a pointer. Tab, Shift+Tab and the arrows move a focus
// over the buttons and sliders that take presses, in reading order, keeping to the topmost
// panel that has a way back, the first move landing on the screen's main way on (FirstFocus)
// when it is there; Enter, Space or the gamepad's A press the focused button (or flip
// a switch), Left and Right move a focused slider. Escape or B press the topmost way back and
// are then no one else's. A touch puts the focus away. While a joystick is on screen the arrows
// are its own.
class KeyboardFocus {
 public:
  void step(const std::vector<UiNode>& nodes, Input& input, bool arrowsFree);
  // Null while nothing is focused.
  const SceneObject* focused() const;
  // For a screen that knows where the keys belong now (the join button while a code is typed).
  void set(Component& control) { focused_ = &control; }

 private:
  Ref<Component> focused_;
  Ref<Component> eagerShown_;  // the eager main way on already offered the focus
};

}  // namespace party
