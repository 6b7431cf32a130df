/*
 * Turns pointer events into a click: pointerDown arms pressed_ only while interactable, and
 * pointerUp clicks if the release is inside.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace party {

Color Button::tint() const {
  if (!interactable) return disabledTint;
  if (pressed_) return pressedTint;
  return hovered_ ? hoverTint : normalTint;
}

void Button::click() {
  if (interactable && isLive() && onClick) onClick();
}

bool Button::acceptsPresses() const {
  const auto graphics = object().getAll<Graphic>();
  // Without the empty test, an object with no graphics would refuse presses.
  return graphics.empty() || std::any_of(graphics.begin(), graphics.end(), [](const Graphic* g) { return g->enabled(); });
}

void Button::pointerDown(const PointerEvent&) {
  pressed_ = interactable;
}

void Button::pointerUp(const PointerEvent&, bool inside) {
  const bool wasPressed = pressed_;
  // Cleared before click, so the action already sees the button released.
  pressed_ = false;
  if (wasPressed && inside) click();
}

}  // namespace party
