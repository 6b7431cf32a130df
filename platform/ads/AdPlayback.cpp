/*
 * Keeps an ad's time as one running total, from which the time left, the progress and the
 * countdown are derived on demand.
 */
#include "platform/ads/AdPlayback.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Check.h"

namespace party {

AdPlayback::AdPlayback(AdFormat format, AdTiming timing, Promotion promotion)
    : format_(format), timing_(timing), promotion_(std::move(promotion)) {
  check(timing.seconds > 0.0f && timing.closableAfter >= 0.0f, "an ad needs a positive length");
}

void AdPlayback::advance(float seconds) {
  // A negative step counts as zero, so the ad cannot run backwards.
  elapsed_ += std::max(seconds, 0.0f);
}

float AdPlayback::secondsLeft() const {
  return static_cast<float>(std::max(0.0, timing_.seconds - elapsed_));
}

float AdPlayback::progress() const {
  return static_cast<float>(std::min(1.0, elapsed_ / timing_.seconds));
}

int AdPlayback::countdown() const {
  // 4.2 seconds left reads 5.
  return static_cast<int>(std::ceil(secondsLeft()));
}

}  // namespace party
