#pragma once
#include "platform/ads/Ad.h"

namespace party {

// A full-window ad between moments of play; it may be skipped after a few seconds.
class InterstitialAd final : public Ad {
 private:
  friend class AdService;
  InterstitialAd(AdService& service, std::string unitId) : Ad(service, std::move(unitId), AdFormat::Interstitial) {}
};

}  // namespace party
