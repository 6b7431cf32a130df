#pragma once
#include <functional>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace party {

// A value between a minimum and a maximum, dragged from left to right. The value always lies
// in range and is a whole number when wholeNumbers is set; every change runs onValueChanged.
class Slider : public Component, public PointerHandler {
 public:
  Slider() = default;
  Slider(float min, float max, float value, bool whole = false);

  bool interactable = true;
  // Drawn as an on/off switch that a press flips between the minimum and the maximum.
  bool toggle = false;
  std::function<void(float)> onValueChanged;
  Color trackColor{0.25f, 0.25f, 0.3f, 1.0f};
  Color fillColor{0.35f, 0.7f, 1.0f, 1.0f};
  Color handleColor = colors::white;

  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  bool wholeNumbers() const { return whole_; }
  // Each re-applies the rules to the current value, notifying when that changes it.
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool whole);
  // 0 at the minimum, 1 at the maximum.
  float normalizedValue() const;

  void pointerDown(const PointerEvent& e) override;
  void pointerDrag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent&, bool) override { dragging_ = false; }

 private:
  float held(float v) const;
  void dragTo(const PointerEvent& e);

  float min_ = 0.0f;
  float max_ = 1.0f;
  bool whole_ = false;
  float value_ = 0.0f;
  bool dragging_ = false;
};

}  // namespace party
