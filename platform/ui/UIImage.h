#pragma once
#include "platform/ui/Graphic.h"

namespace party {

// A filled shape. The fill amount cuts it: from the left for a horizontal fill, from the
// bottom for a vertical one, clockwise from the top for a radial one (rings and pies).
class UIImage : public Graphic {
 public:
  // Circles, rings, triangles (point up) and diamonds fit the smaller side; fills cut only
  // rectangles, circles and rings.
  enum class Shape { Rectangle, Circle, Ring, Triangle, Diamond };
  enum class Fill { None, Horizontal, Vertical, Radial };

  UIImage() = default;
  explicit UIImage(Color c, Shape s = Shape::Rectangle) : shape(s) { color = c; }

  Shape shape = Shape::Rectangle;
  Fill fill = Fill::None;
  float cornerRadius = 0.0f;   // canvas units, rectangles only
  float ringThickness = 0.2f;  // fraction of the smaller side, rings only

  float fillAmount() const { return fillAmount_; }
  // Held in 0..1.
  void setFillAmount(float amount);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace party
