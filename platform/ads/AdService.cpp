/*
 * Takes ads from load to close in per-frame steps: serviceNetwork() moves the loads on, then the
 * ad on screen, then runs the queued callbacks. The service shares ownership of an ad while it
 * loads or shows, and otherwise keeps a weak reference.
 */
#include "platform/ads/AdService.h"

#include <algorithm>

#include "platform/app/App.h"
#include "platform/base/Check.h"

namespace party {

AdService::AdService(App& app, AdSettings settings) : app_(app), settings_(std::move(settings)) {
  check(settings_.fillRate >= 0.0f && settings_.fillRate <= 1.0f, "the ad fill rate is a chance from 0 to 1");
  check(settings_.loadSeconds >= 0.0f, "an ad load cannot take negative time");
  check(!settings_.promotions.empty(), "ads need at least one promotion to show");
}

AdService::~AdService() {
  // A caller's shared_ptr can outlive the service; clearing the back pointer keeps such an ad from
  // reaching a destroyed object.
  for (auto& weak : made_)
    if (auto ad = weak.lock()) ad->service_ = nullptr;
}

void AdService::initialize(std::function<void()> done) {
  initialized_ = true;
  post([done = std::move(done)] {
    if (done) done();
  });
}

template <class T>
std::shared_ptr<T> AdService::track(T* ad) {
  std::shared_ptr<T> owned(ad);
  // Dropping dead entries at each creation keeps the list from growing with every ad ever made.
  std::erase_if(made_, [](const std::weak_ptr<Ad>& w) { return w.expired(); });
  made_.push_back(owned);
  return owned;
}

std::shared_ptr<InterstitialAd> AdService::createInterstitial(std::string unitId) {
  return track(new InterstitialAd(*this, std::move(unitId)));
}

std::shared_ptr<RewardedAd> AdService::createRewarded(std::string unitId) {
  return track(new RewardedAd(*this, std::move(unitId)));
}

void AdService::close() {
  // A press that comes too early is ignored: with the default timing an interstitial stays at 2
  // seconds and closes from 3.
  if (showing_ && showing_->playback.canClose()) endShow(false);
}

void AdService::startShow(std::shared_ptr<Ad> ad, const Promotion& promotion) {
  const AdFormat format = ad->format();
  const AdTiming timing = format == AdFormat::Rewarded ? settings_.rewarded : settings_.interstitial;
  showing_.emplace(Showing{std::move(ad), AdPlayback(format, timing, promotion)});
}

bool AdService::drawFill() {
  // No draw at a certain fill, so the default leaves the game's random sequence alone.
  if (settings_.fillRate >= 1.0f) return true;
  return app_.random().range(0.0f, 1.0f) < settings_.fillRate;
}

const Promotion& AdService::nextPromotion() {
  // Takes turns in list order: with four promotions, turn 4 wraps to 0. The constructor's check
  // for an empty list keeps this from dividing by zero.
  return settings_.promotions[promotionTurn_++ % settings_.promotions.size()];
}

void AdService::advanceLoads(float seconds) {
  std::erase_if(loading_, [seconds](const std::shared_ptr<Ad>& ad) { return ad->advanceLoad(seconds); });
}

void AdService::advanceShow(float seconds) {
  if (!showing_) return;
  // In the background the ad holds still, as a paused video would.
  if (!app_.paused()) showing_->playback.advance(seconds);
  if (showing_->playback.finished()) endShow(true);
}

void AdService::endShow(bool watchedToEnd) {
  // The slot is emptied before the ad is told, so playback() is already null during finishShow().
  // The local pointer keeps the ad alive through that call.
  std::shared_ptr<Ad> ad = std::move(showing_->ad);
  showing_.reset();
  ad->finishShow(watchedToEnd);
}

void AdService::deliver() {
  // Handlers may load and show again; what they raise waits for the next frame.
  std::vector<std::function<void()>> batch;
  batch.swap(events_);
  for (auto& event : batch) event();
}

void AdService::serviceNetwork() {
  const float dt = app_.time().delta;
  advanceLoads(dt);
  advanceShow(dt);
  // Comes last so that callbacks queued by the two steps above run in this same frame.
  deliver();
}

}  // namespace party
