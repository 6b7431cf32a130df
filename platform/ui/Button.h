#pragma once
#include <functional>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace party {

// Runs its action when a press that began on it is released over it. While not interactable
// it ignores presses and its object's image shows the disabled tint. With every graphic of its
// object switched off (the punch button outside play) it is not there: presses go through it.
class Button : public Component, public PointerHandler {
 public:
  Button() = default;
  explicit Button(std::function<void()> action) : onClick(std::move(action)) {}

  bool interactable = true;
  std::function<void()> onClick;
  Color normalTint = colors::white;
  Color hoverTint{1.15f, 1.15f, 1.15f, 1.0f};  // channels past 1 saturate: lighter, not whiter
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.5f};

  // The multiplier for the image's colour in the current state.
  Color tint() const;
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_ && interactable; }
  // What a press does, for code that presses on the player's behalf.
  void click();

  bool acceptsPresses() const override;
  void pointerDown(const PointerEvent&) override;
  void pointerUp(const PointerEvent&, bool inside) override;
  void pointerHover(bool over) override { hovered_ = over; }

 private:
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace party
