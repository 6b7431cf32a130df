#pragma once
#include <vector>

#include "platform/ads/Promotion.h"

namespace party {

// How long an ad plays and when its close control is offered.
struct AdTiming {
  float seconds;
  float closableAfter;
};

struct AdSettings {
  float fillRate = 1.0f;     // chance that a load finds an ad, 0 to 1
  float loadSeconds = 1.0f;  // on the App's clock
  AdTiming interstitial{5.0f, 3.0f};
  AdTiming rewarded{10.0f, 0.0f};  // closing before the end forfeits the reward
  std::vector<Promotion> promotions = defaultPromotions();
};

}  // namespace party
