#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/notify/Notification.h"

namespace party {

struct ScheduledNotification {
  Notification notification;
  std::chrono::system_clock::time_point due;  // UTC
};

// The notifications waiting for their time, kept in a file so they outlive a restart.
class NotificationSchedule {
 public:
  explicit NotificationSchedule(std::filesystem::path file) : file_(std::move(file)) {}

  // Each returns why it failed, if it did. A missing file is an empty schedule; an unreadable
  // one leaves the schedule empty.
  std::optional<std::string> load();
  std::optional<std::string> save() const;

  const std::vector<ScheduledNotification>& entries() const { return entries_; }
  void add(ScheduledNotification entry) { entries_.push_back(std::move(entry)); }
  void clear() { entries_.clear(); }
  // Takes out what is due at now, earliest first.
  std::vector<Notification> takeDue(std::chrono::system_clock::time_point now);

 private:
  std::filesystem::path file_;
  std::vector<ScheduledNotification> entries_;
};

}  // namespace party
