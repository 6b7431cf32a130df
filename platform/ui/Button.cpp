/*
 * Follows a press from down to release and picks the tint, where disabled outranks pressed and
 * pressed outranks hover.
 */
#include "platform/ui/Button.h"

namespace party {

Color Button::tint() const {
  if (!interactable) return disabledTint;
  if (pressed_) return pressedTint;
  return hovered_ ? hoverTint : normalTint;
}

void Button::click() {
  if (interactable && isLive() && onClick) onClick();
}

void Button::pointerDown(const PointerEvent&) {
  pressed_ = interactable;
}

void Button::pointerUp(const PointerEvent&, bool inside) {
  const bool wasPressed = pressed_;
  // Cleared first, so the action finds the button already released.
  pressed_ = false;
  if (wasPressed && inside) click();
}

}  // namespace party
