/*
 * Stores the fill fraction, reading NaN as empty because clamp would let it through.
 */
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>

namespace party {

void UIImage::setFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace party
