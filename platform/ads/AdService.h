#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdPlayback.h"
#include "platform/ads/AdSettings.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/app/Service.h"

namespace party {

class App;

// The game's own advertising service: ads load after a moment (or find no fill), play one at a
// time for a set length on the App's clock, and report through their events in step 1 of a frame.
class AdService : public Service {
 public:
  explicit AdService(App& app, AdSettings settings = {});
  ~AdService() override;

  // Loads made before this fail; done is called in a later frame.
  void initialize(std::function<void()> done);
  std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId);
  std::shared_ptr<RewardedAd> createRewarded(std::string unitId);

  // The ad on screen, or null.
  const AdPlayback* playback() const { return showing_ ? &showing_->playback : nullptr; }
  // The close (skip) control: ends the ad on screen once it may be closed.
  void close();

  const AdSettings& settings() const { return settings_; }
  void serviceNetwork() override;

 private:
  friend class Ad;
  struct Showing {
    std::shared_ptr<Ad> ad;
    AdPlayback playback;
  };

  template <class T>
  std::shared_ptr<T> track(T* ad);
  void post(std::function<void()> event) { events_.push_back(std::move(event)); }
  void startLoad(std::shared_ptr<Ad> ad) { loading_.push_back(std::move(ad)); }
  void startShow(std::shared_ptr<Ad> ad, const Promotion& promotion);
  bool drawFill();
  const Promotion& nextPromotion();
  void advanceLoads(float seconds);
  void advanceShow(float seconds);
  void endShow(bool watchedToEnd);
  void deliver();

  App& app_;
  AdSettings settings_;
  bool initialized_ = false;
  std::size_t promotionTurn_ = 0;
  std::vector<std::weak_ptr<Ad>> made_;  // to detach ads that outlive the service
  std::vector<std::shared_ptr<Ad>> loading_;
  std::optional<Showing> showing_;
  std::vector<std::function<void()>> events_;  // each keeps its ad alive until delivered
};

}  // namespace party
