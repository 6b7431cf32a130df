#include "platform/notify/LibnotifyBus.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <libnotify/notify.h>

#include "platform/app/App.h"

namespace party {
namespace {

// Our own hint: the freedesktop hints have no icon colour; daemons ignore hints they do not know.
std::string hexColor(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

LibnotifyBus::LibnotifyBus(App& app, std::string appName)
    : app_(app), appName_(std::move(appName)), worker_([this](const std::stop_token& stop) { work(stop); }) {}

LibnotifyBus::~LibnotifyBus() {
  worker_.request_stop();
  wake_.notify_all();
}

void LibnotifyBus::show(const Notification& notification, Answer answer) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({notification, std::move(answer)});
  }
  wake_.notify_one();
}

void LibnotifyBus::work(const std::stop_token& stop) {
  // libnotify's bus proxy is made on this thread and follows the daemon through signals on this
  // context: run them before each show, so a daemon that restarted is still found.
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    while (g_main_context_iteration(context, FALSE)) {
    }
    Status shown = showNow(job.notification);
    app_.post([answer = std::move(job.answer), shown = std::move(shown)] { answer(shown); });
  }
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
}

Status LibnotifyBus::showNow(const Notification& n) const {
  if (!notify_is_initted() && !notify_init(appName_.c_str())) return Failure{"libnotify did not start"};
  NotifyNotification* shown =
      notify_notification_new(n.title.c_str(), n.text.c_str(), n.smallIcon.empty() ? nullptr : n.smallIcon.c_str());
  if (!n.largeIcon.empty())
    notify_notification_set_hint(shown, "image-path", g_variant_new_string(n.largeIcon.c_str()));
  notify_notification_set_hint(shown, "x-party-icon-color", g_variant_new_string(hexColor(n.iconColor).c_str()));
  GError* error = nullptr;
  Status result = Done{};
  if (!notify_notification_show(shown, &error)) result = Failure{error ? error->message : "the desktop refused it"};
  if (error) g_error_free(error);
  g_object_unref(shown);
  return result;
}

}  // namespace party
