/*
 * Turns presses, drags and direct assignments into a stored number that held() brings within the
 * limits first. Pointer changes and the limit setters go through setValue(), so the callback runs
 * only when the stored number really differs; the constructor and setValueWithoutNotify() store it
 * silently.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace party {

Slider::Slider(float min, float max, float value, bool whole) : min_(min), max_(max), whole_(whole) {
  value_ = held(value);
}

float Slider::held(float v) const {
  const float lo = std::min(min_, max_);
  const float hi = std::max(min_, max_);
  // A NaN fails each comparison inside clamp and would come out unchanged, so it becomes the lower
  // limit first.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
  value_ = held(v);
}

void Slider::setValue(float v) {
  const float next = held(v);
  if (next == value_) return;
  value_ = next;
  if (onValueChanged) onValueChanged(value_);
}

void Slider::setMinValue(float v) {
  min_ = v;
  setValue(value_);
}

void Slider::setMaxValue(float v) {
  max_ = v;
  setValue(value_);
}

void Slider::setWholeNumbers(bool whole) {
  whole_ = whole;
  setValue(value_);
}

float Slider::normalizedValue() const {
  return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::dragTo(const PointerEvent& e) {
  if (e.rect.size.x <= 0.0f) return;
  const float t = std::clamp((e.position.x - e.rect.min.x) / e.rect.size.x, 0.0f, 1.0f);
  // With limits 0 and 10 and a 340 wide track, a finger 85 from the left gives t = 0.25 and 2.5,
  // which becomes 3 for whole numbers.
  setValue(min_ + t * (max_ - min_));
}

void Slider::pointerDown(const PointerEvent& e) {
  if (toggle) {
    if (interactable) setValue(value_ == max_ ? min_ : max_);
    return;
  }
  dragging_ = interactable;
  if (dragging_) dragTo(e);
}

void Slider::pointerDrag(const PointerEvent& e) {
  if (dragging_ && interactable) dragTo(e);
}

}  // namespace party
