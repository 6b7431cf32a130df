/*
 * Answers every notification with a failure, posted through the App instead of called inside
 * show().
 */
#include "platform/notify/SilentNotificationBus.h"

#include "platform/app/App.h"

namespace party {

void SilentNotificationBus::show(const Notification&, Answer answer) {
  app_.post([answer = std::move(answer)] { answer(Failure{"no desktop in a headless run"}); });
}

}  // namespace party
