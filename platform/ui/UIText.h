#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace party {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// A text in its object's rectangle, in the interface font (DejaVu Sans).
class UIText : public Graphic {
 public:
  UIText() { raycastTarget = false; }
  explicit UIText(std::string t, float size = 32.0f, Color c = colors::white) : text(std::move(t)), fontSize(size) {
    color = c;
    raycastTarget = false;
  }

  std::string text;
  float fontSize = 32.0f;  // canvas units
  TextAlign alignment = TextAlign::Center;
  bool wrap = true;  // break lines at the rectangle's width
  // Drawn behind the words, just around them, so they read over a busy 3D scene; none when clear.
  Color plate{0, 0, 0, 0};
};

}  // namespace party
