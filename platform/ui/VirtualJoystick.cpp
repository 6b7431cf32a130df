/*
 * Feeds two named axes from a finger or, when none holds the stick, from the general direction
 * input. The press handlers only record the finger and its offset; update() then picks the source,
 * applies the dead zone and writes the axes. The axes are registered on enable and released on
 * disable.
 */
#include "platform/ui/VirtualJoystick.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/app/App.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UiService.h"

namespace party {

namespace {
Input* inputOf(const Component& c) {
  return c.scene().hasApp() ? c.app().find<Input>() : nullptr;
}
}  // namespace

void VirtualJoystick::OnEnable() {
  if (Input* in = inputOf(*this)) {
    horizontal_ = in->axes().registerAxis(horizontalAxis);
    vertical_ = in->axes().registerAxis(verticalAxis);
  }
  if (UiService* ui = uiOf(*this)) ui->add(*this);
}

void VirtualJoystick::OnDisable() {
  if (Input* in = inputOf(*this)) {
    in->axes().release(horizontal_);
    in->axes().release(vertical_);
  }
  if (UiService* ui = uiOf(*this)) ui->remove(*this);
  finger_ = -1;
  value_ = glm::vec2(0.0f);
}

void VirtualJoystick::update() {
  Input* in = inputOf(*this);
  if (!in) return;
  value_ = held() ? dragged_ : in->direction();
  // A cut-off without rescaling: at the default 0.05, a length of 0.04 becomes zero while 0.06
  // stays 0.06.
  if (glm::length(value_) < deadZone) value_ = glm::vec2(0.0f);
  in->axes().set(horizontal_, value_.x);
  in->axes().set(vertical_, value_.y);
}

bool VirtualJoystick::acceptsPresses() const {
  const UIImage* base = object().get<UIImage>();
  return !base || base->enabled();
}

void VirtualJoystick::pointerDown(const PointerEvent& e) {
  finger_ = e.finger;
  pointerDrag(e);
}

void VirtualJoystick::pointerDrag(const PointerEvent& e) {
  // A later press takes over finger_, after which the earlier finger's drags and release are
  // ignored.
  if (e.finger != finger_) return;
  // A 200 by 200 base with handleRange 0.5 has a reach of 100: a finger 60 right and 80 above the
  // centre gives (0.6, 0.8), and one 150 to the right is cut from 1.5 to 1.
  const float reach = std::min(e.rect.size.x, e.rect.size.y) * handleRange;
  if (reach <= 0.0f) return;
  glm::vec2 d = (e.position - e.rect.center()) / reach;
  d.y = -d.y;  // screen y runs down, the stick's up is positive
  const float length = glm::length(d);
  dragged_ = length > 1.0f ? d / length : d;
}

void VirtualJoystick::pointerUp(const PointerEvent& e, bool) {
  if (e.finger != finger_) return;
  finger_ = -1;
  dragged_ = glm::vec2(0.0f);
}

}  // namespace party
