/*
 * Routes each scheduled notification, once its time comes, to the desktop bus or to the queue of
 * notices the game reads. A tick takes the due ones out of the schedule, saves it, then fires them
 * in order; a failed answer from the bus puts the notification into the queue after all. Each
 * change to the schedule is written back at once.
 */
#include "platform/notify/Notifier.h"

#include <cmath>

#include "platform/app/App.h"
#include "platform/base/Check.h"

namespace party {

Notifier::Notifier(App& app, const UtcClock& clock, std::unique_ptr<NotificationBus> bus)
    : app_(app), clock_(clock), bus_(std::move(bus)), schedule_(app.device().dataDir() / "notifications.json") {
  check(bus_ != nullptr, "the notifier needs a notification bus");
  if (auto error = schedule_.load()) app_.log().write("notifications: schedule unreadable, starting empty: " + *error);
}

void Notifier::cancelAll() {
  if (schedule_.entries().empty()) return;
  schedule_.clear();
  save();
}

void Notifier::schedule(float delaySeconds, Notification notification) {
  // Rejected before the cast below, which has no defined result for NaN or infinity.
  check(std::isfinite(delaySeconds) && delaySeconds >= 0.0f, "a notification delay is a time from now");
  const auto delay =
      std::chrono::duration_cast<UtcClock::TimePoint::duration>(std::chrono::duration<float>(delaySeconds));
  schedule_.add({std::move(notification), clock_.now() + delay});
  save();
}

std::optional<Notification> Notifier::takeNotice() {
  if (notices_.empty()) return std::nullopt;
  Notification front = std::move(notices_.front());
  notices_.pop_front();
  return front;
}

void Notifier::sendTicks() {
  if (schedule_.entries().empty()) return;
  auto due = schedule_.takeDue(clock_.now());
  if (due.empty()) return;
  // Saved before firing, so a restart from here on does not show the same ones again.
  save();
  for (auto& n : due) fire(std::move(n));
}

void Notifier::fire(Notification notification) {
  if (!app_.paused()) {
    notices_.push_back(std::move(notification));
    return;
  }
  // The callback keeps its own copy, because the answer comes after this call has returned.
  bus_->show(notification, [this, notification](const Status& shown) {
    if (!shown) fallBack(notification, shown.error());
  });
}

void Notifier::fallBack(Notification notification, const std::string& why) {
  if (!toldFallback_) {
    app_.log().write("notifications: the desktop did not show one (" + why + "); they will be shown in the game");
    toldFallback_ = true;
  }
  notices_.push_back(std::move(notification));
}

void Notifier::save() {
  if (auto error = schedule_.save()) app_.log().write("notifications: schedule not saved: " + *error);
}

}  // namespace party
