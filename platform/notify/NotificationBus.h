#pragma once
#include <functional>
#include <string>

#include "platform/base/Result.h"
#include "platform/notify/Notification.h"

namespace party {

// The desktop's notification service. Talking to it may block, so implementations do it off the
// App's thread and answer on it, in a later frame.
class NotificationBus {
 public:
  // Shown, or why the desktop did not show it.
  using Answer = std::function<void(const Status&)>;
  virtual ~NotificationBus() = default;
  virtual void show(const Notification& notification, Answer answer) = 0;
};

}  // namespace party
