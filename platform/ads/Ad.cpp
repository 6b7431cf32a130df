/*
 * Implements an ad's life as a state machine: Idle, Loading, Loaded, Showing, Shown. load() and
 * show() check the state and hand the ad to its service, which later drives advanceLoad() and
 * finishShow(). Outcomes, refusals included, are reported through events queued on the service.
 */
#include "platform/ads/Ad.h"

#include "platform/ads/AdService.h"
#include "platform/base/Check.h"

namespace party {

Ad::Ad(AdService& service, std::string unitId, AdFormat format)
    : service_(&service), unitId_(std::move(unitId)), format_(format) {}

AdService& Ad::service() const {
  check(service_ != nullptr, "an ad was used after its ad service was destroyed");
  return *service_;
}

void Ad::post(std::function<void()> event) {
  service().post(std::move(event));
}

void Ad::load() {
  // A repeated call while loading is ignored, so it neither restarts the countdown nor registers
  // the ad twice.
  if (state_ == State::Loading) return;
  if (state_ == State::Showing || state_ == State::Shown)
    return failLoad(AdErrorCode::AlreadyShown, "this ad was already shown; make a new one");
  if (!service().initialized_) return failLoad(AdErrorCode::NotInitialized, "the ad service is not initialised");
  if (unitId_.empty()) return failLoad(AdErrorCode::InvalidUnit, "no ad unit identifier");
  state_ = State::Loading;
  loadLeft_ = service().settings().loadSeconds;
  // Needs the ad to be owned by a shared_ptr; shared_from_this() throws otherwise.
  service().startLoad(shared_from_this());
}

void Ad::show() {
  if (state_ == State::Showing || state_ == State::Shown)
    return failShow(AdErrorCode::AlreadyShown, "this ad was already shown");
  if (state_ != State::Loaded) return failShow(AdErrorCode::NotLoaded, "the ad is not loaded");
  if (service().playback()) return failShow(AdErrorCode::AnotherAdShowing, "another ad is on screen");
  state_ = State::Showing;
  service().startShow(shared_from_this(), promotion_);
  raise(&Ad::onOpening);
}

void Ad::failLoad(AdErrorCode code, std::string message) {
  raise(&Ad::onFailedToLoad, AdError{code, std::move(message)});
}

// Leaves the state alone: a loaded ad refused because another is on screen stays loaded and can be
// shown later.
void Ad::failShow(AdErrorCode code, std::string message) {
  raise(&Ad::onFailedToShow, AdError{code, std::move(message)});
}

bool Ad::advanceLoad(float seconds) {
  // Counts down by the time passed: with 1.0 left, steps of 0.6 leave 0.4 and then -0.2, which
  // ends the load.
  loadLeft_ -= seconds;
  if (loadLeft_ > 0.0f) return false;
  if (service().drawFill()) {
    state_ = State::Loaded;
    promotion_ = service().nextPromotion();
    raise(&Ad::onLoaded);
  } else {
    // Back to Idle, so load() may be tried again on the same ad.
    state_ = State::Idle;
    raise(&Ad::onFailedToLoad, AdError{AdErrorCode::NoFill, "no ad to serve"});
  }
  return true;
}

void Ad::finishShow(bool watchedToEnd) {
  state_ = State::Shown;
  // Runs before onClosed is queued, so an event raised by watched() is queued ahead of the closing
  // one.
  if (watchedToEnd) watched();
  raise(&Ad::onClosed);
}

}  // namespace party
