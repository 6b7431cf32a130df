#include "content/screens/SlotBadge.h"

#include <array>

#include "content/art/Palette.h"
#include "content/screens/UiBuild.h"

namespace party::content {

UIImage::Shape slotImageShape(int slot) {
  static constexpr std::array<UIImage::Shape, 4> kShapes{UIImage::Shape::Circle, UIImage::Shape::Rectangle,
                                                         UIImage::Shape::Triangle, UIImage::Shape::Diamond};
  return kShapes[static_cast<std::size_t>(slotShape(slot))];
}

UIImage& slotBadge(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, float size,
                   int slot, Color color) {
  // A square fills more of its box than the other shapes: a little smaller, they weigh the same.
  const float side = slotShape(slot) == SlotShape::Square ? size * 0.8f : size;
  return element(parent, name, anchor, offset, {side, side}).add<UIImage>(color, slotImageShape(slot));
}

}  // namespace party::content
