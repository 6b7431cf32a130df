#pragma once
#include "platform/notify/NotificationBus.h"

namespace party {

class App;

// Headless runs have no desktop: every notification falls back to the game's own notices.
class SilentNotificationBus final : public NotificationBus {
 public:
  explicit SilentNotificationBus(App& app) : app_(app) {}
  void show(const Notification& notification, Answer answer) override;

 private:
  App& app_;
};

}  // namespace party
