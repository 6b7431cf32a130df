#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/input/VirtualAxes.h"
#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace party {

// An on-screen stick: a finger dragged from its centre, or the keyboard and gamepad when no
// finger holds it, sets two named axes (-1..1, vertical up) while the component is live.
// Its object's image is the stick's base; with that image disabled the stick is not drawn.
class VirtualJoystick : public Component, public PointerHandler {
 public:
  VirtualJoystick() = default;
  VirtualJoystick(std::string horizontal, std::string vertical)
      : horizontalAxis(std::move(horizontal)), verticalAxis(std::move(vertical)) {}

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float handleRange = 0.5f;  // how far the knob travels, as a fraction of the base's size
  float deadZone = 0.05f;
  Color knobColor{1, 1, 1, 0.8f};

  glm::vec2 value() const { return value_; }
  bool held() const { return finger_ >= 0; }

  // The interface calls this at the input step, after routing touches.
  void update();

  void OnEnable() override;
  void OnDisable() override;

  bool acceptsPresses() const override;
  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent& e, bool inside) override;

 private:
  AxisHandle horizontal_;
  AxisHandle vertical_;
  int finger_ = -1;
  glm::vec2 dragged_{0.0f};
  glm::vec2 value_{0.0f};
};

}  // namespace party
