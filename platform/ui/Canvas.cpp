#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/ui/UiService.h"

namespace party {

float Canvas::scaleFor(glm::vec2 screen) const {
  if (referenceSize.x <= 0.0f || referenceSize.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
  // Blending in log space keeps the scale between the two ratios however far they differ.
  const float w = std::log2(screen.x / referenceSize.x);
  const float h = std::log2(screen.y / referenceSize.y);
  return std::exp2(w + (h - w) * matchWidthOrHeight);
}

void Canvas::OnEnable() {
  if (UiService* ui = uiOf(*this)) ui->add(*this);
}

void Canvas::OnDisable() {
  if (UiService* ui = uiOf(*this)) ui->remove(*this);
}

}  // namespace party
