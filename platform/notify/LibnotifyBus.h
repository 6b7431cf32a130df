#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/notify/NotificationBus.h"

namespace party {

class App;

// Desktop notifications through libnotify, on a worker thread of its own: without a session bus
// or a notification daemon a show fails (quickly, or after the bus's timeout), and the answer
// comes back through the App. libnotify keeps process-wide state, so make one per process.
class LibnotifyBus final : public NotificationBus {
 public:
  LibnotifyBus(App& app, std::string appName);
  ~LibnotifyBus() override;
  LibnotifyBus(const LibnotifyBus&) = delete;
  LibnotifyBus& operator=(const LibnotifyBus&) = delete;

  void show(const Notification& notification, Answer answer) override;

 private:
  struct Job {
    Notification notification;
    Answer answer;
  };
  void work(const std::stop_token& stop);
  Status showNow(const Notification& notification) const;

  App& app_;
  std::string appName_;
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Job> jobs_;
  std::jthread worker_;  // last, so it starts after the rest is built and stops first
};

}  // namespace party
