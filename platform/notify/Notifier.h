#pragma once
#include <deque>
#include <memory>
#include <optional>

#include "platform/app/Service.h"
#include "platform/notify/Notification.h"
#include "platform/notify/NotificationBus.h"
#include "platform/notify/NotificationSchedule.h"
#include "platform/notify/UtcClock.h"

namespace party {

class App;

// The app's local notifications. A scheduled one waits in the data folder until it is due;
// then, with the app in the background, the desktop shows it. One that comes due in the
// foreground, or that the desktop could not show, waits as a notice for the game to show.
class Notifier : public Service {
 public:
  Notifier(App& app, const UtcClock& clock, std::unique_ptr<NotificationBus> bus);

  void cancelAll();
  void schedule(float delaySeconds, Notification notification);
  const std::vector<ScheduledNotification>& scheduled() const { return schedule_.entries(); }

  // Notices waiting for the game, oldest first.
  const std::deque<Notification>& notices() const { return notices_; }
  std::optional<Notification> takeNotice();

  // After the frame's components, so a cancel at start-up wins over a reminder already due.
  void sendTicks() override;

 private:
  void fire(Notification notification);
  void fallBack(Notification notification, const std::string& why);
  void save();

  App& app_;
  const UtcClock& clock_;
  std::unique_ptr<NotificationBus> bus_;
  NotificationSchedule schedule_;
  std::deque<Notification> notices_;
  bool toldFallback_ = false;
};

}  // namespace party
