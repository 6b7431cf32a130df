#pragma once
#include <functional>
#include <string>

#include "platform/notify/Notification.h"

namespace party {

struct ShowResult {
  std::string error;  // why the desktop did not show it; empty when it did
  bool shown() const { return error.empty(); }
};

// The desktop's notification service. Talking to it may block, so implementations do it off the
// App's thread and answer on it, in a later frame.
class NotificationBus {
 public:
  using Done = std::function<void(const ShowResult&)>;
  virtual ~NotificationBus() = default;
  virtual void show(const Notification& notification, Done done) = 0;
};

}  // namespace party
