#include "platform/notify/SilentNotificationBus.h"

#include "platform/app/App.h"

namespace party {

void SilentNotificationBus::show(const Notification&, Done done) {
  app_.post([done = std::move(done)] { done({"no desktop in a headless run"}); });
}

}  // namespace party
