#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdPlayback.h"
#include "platform/ads/Promotion.h"

namespace party {

class AdService;

// One ad for an ad unit, made by the AdService: load it, then show it once. Its events come on
// the App's thread during a frame, never from inside load() or show(), so handlers set right
// after load() still hear how it went.
class Ad : public std::enable_shared_from_this<Ad> {
 public:
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;
  virtual ~Ad() = default;

  const std::string& unitId() const { return unitId_; }
  AdFormat format() const { return format_; }

  // Asks for an ad with the default request; a loaded ad that has not been shown loads anew.
  void load();
  bool isLoaded() const { return state_ == State::Loaded; }
  void show();

  std::function<void()> onLoaded;
  std::function<void(const AdError&)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void(const AdError&)> onFailedToShow;
  std::function<void()> onClosed;

 protected:
  Ad(AdService& service, std::string unitId, AdFormat format);

  // Queues an event of this ad; the handler is read when the event is delivered.
  template <class Self, class... Params, class... Args>
  void raise(std::function<void(Params...)> Self::*event, Args... args);

 private:
  friend class AdService;
  enum class State { Idle, Loading, Loaded, Showing, Shown };

  AdService& service() const;
  void post(std::function<void()> event);
  void failLoad(AdErrorCode code, std::string message);
  void failShow(AdErrorCode code, std::string message);
  // True once the load has ended, either way.
  bool advanceLoad(float seconds);
  void finishShow(bool watchedToEnd);
  // What watching to the end earns; nothing unless the format pays a reward.
  virtual void watched() {}

  AdService* service_;  // null once the service is gone
  std::string unitId_;
  AdFormat format_;
  State state_ = State::Idle;
  float loadLeft_ = 0.0f;
  Promotion promotion_;
};

template <class Self, class... Params, class... Args>
void Ad::raise(std::function<void(Params...)> Self::*event, Args... args) {
  auto self = std::static_pointer_cast<Self>(shared_from_this());
  post([self, event, args...] {
    if (auto& handler = (*self).*event) handler(args...);
  });
}

}  // namespace party
