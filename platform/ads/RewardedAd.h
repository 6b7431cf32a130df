#pragma once
#include "platform/ads/Ad.h"

namespace party {

// An ad the player chooses to watch; watching it to the end earns the reward, closing it
// earlier earns nothing. Order of events when watched: opening, reward earned, closed.
class RewardedAd final : public Ad {
 public:
  std::function<void()> onRewardEarned;

 private:
  friend class AdService;
  RewardedAd(AdService& service, std::string unitId) : Ad(service, std::move(unitId), AdFormat::Rewarded) {}
  void watched() override { raise(&RewardedAd::onRewardEarned); }
};

}  // namespace party
