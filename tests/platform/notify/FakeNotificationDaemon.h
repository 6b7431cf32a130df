#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gio/gio.h>

namespace party::test {

// What a desktop notification daemon was asked to show.
struct ReceivedNotification {
  std::string appName;
  std::string appIcon;
  std::string summary;
  std::string body;
  std::string imagePath;  // the image-path hint
  std::string iconColor;  // our own colour hint
};

// A stand-in notification daemon on the given bus: it takes the well-known name and records
// every Notify call, serving them from a thread of its own.
class FakeNotificationDaemon {
 public:
  explicit FakeNotificationDaemon(const std::string& busAddress);
  ~FakeNotificationDaemon();
  FakeNotificationDaemon(const FakeNotificationDaemon&) = delete;
  FakeNotificationDaemon& operator=(const FakeNotificationDaemon&) = delete;

  bool ready() const { return ready_; }
  std::vector<ReceivedNotification> received() const;

  // Called from the D-Bus thread.
  void record(ReceivedNotification n);

 private:
  void serve(const std::string& address);

  mutable std::mutex mutex_;
  std::condition_variable started_;
  bool startDone_ = false;
  bool ready_ = false;
  std::vector<ReceivedNotification> received_;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  std::thread thread_;
};

}  // namespace party::test
