#pragma once
#include "platform/ads/AdSettings.h"
#include "platform/ads/Promotion.h"

namespace party {

enum class AdFormat { Interstitial, Rewarded };

// The ad on screen: its countdown and whether it may be closed yet, apart from how it is drawn.
class AdPlayback {
 public:
  AdPlayback(AdFormat format, AdTiming timing, Promotion promotion);

  void advance(float seconds);

  AdFormat format() const { return format_; }
  const Promotion& promotion() const { return promotion_; }
  float secondsLeft() const;
  // Whole seconds for the countdown, rounded up so it reads 5 4 3 2 1.
  int countdown() const;
  // 0 at the start, 1 at the end.
  float progress() const;
  bool canClose() const { return elapsed_ >= timing_.closableAfter; }
  bool finished() const { return elapsed_ >= timing_.seconds; }

 private:
  AdFormat format_;
  AdTiming timing_;
  Promotion promotion_;
  double elapsed_ = 0.0;  // double: thousands of small frame steps add up without drift
};

}  // namespace party
