/*
 * Runs the libnotify-backed bus against a real dbus-daemon and a fake notification service. One
 * test points it at an address where no bus exists and expects an error in the answer. The other
 * follows a `Notifier` through a working service, its loss and its replacement. Answers come from
 * other threads, so the tests run frames until a condition holds instead of counting a fixed
 * number.
 */
#include "platform/notify/LibnotifyBus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/notify/Notifier.h"
#include "tests/platform/notify/FakeNotificationDaemon.h"
#include "tests/platform/notify/SessionBus.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// The bus answers on its own thread, so frames run until the answer is in, within a bound of
// wall time that only a hung bus would reach.
bool pumpUntil(App& app, const std::function<bool()>& cond) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!cond()) {
    // The condition is tested before the time, so one that already holds succeeds without running
    // a frame.
    if (std::chrono::steady_clock::now() > give_up) return false;
    app.frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

Notification reminder(std::string title) {
  return {std::move(title), "Your friends are waiting", "/usr/share/party/icon.png", "mail-unread", colors::blue};
}

TEST(LibnotifyBus, WithoutASessionBusShowingFails) {
  // The address is set before the bus object is made, so that the connection attempt goes to this
  // path.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/party-test-bus", 1);
  test::TempDir dir;
  App app(test::testOptions(dir.path()));
  LibnotifyBus bus(app, "party-test");
  std::optional<Status> answer;
  bus.show(reminder("hello"), [&](const Status& shown) { answer = shown; });
  ASSERT_TRUE(pumpUntil(app, [&] { return answer.has_value(); }));
  // Looks at the `Status` inside the optional: an answer did arrive, and it reports failure.
  ASSERT_FALSE(*answer);
  EXPECT_FALSE(answer->error().empty());
}

// One bus for the whole story: libnotify keeps its bus proxy for the life of the process.
TEST(LibnotifyBus, ShowsThroughTheDaemonFallsBackWhenItStopsAndFindsItsSuccessor) {
  test::SessionBus session;
  if (session.address().empty()) GTEST_SKIP() << "dbus-daemon is not installed";
  setenv("DBUS_SESSION_BUS_ADDRESS", session.address().c_str(), 1);
  test::TempDir dir;
  App app(test::testOptions(dir.path()));
  auto& utc = app.add<UtcClock>();
  auto& notifier = app.add<Notifier>(app, utc, std::make_unique<LibnotifyBus>(app, "party-test"));
  // Only a paused app sends reminders to the desktop; in the foreground they become notices
  // directly.
  app.setPaused(true);
  // The daemon records a call before it replies, so a received notification does not mean the app
  // has its answer. These frames let the answer arrive before the notices are checked.
  auto settle = [&] {
    for (int i = 0; i < 30; ++i) app.frame();
  };

  auto daemon = std::make_unique<test::FakeNotificationDaemon>(session.address());
  ASSERT_TRUE(daemon->ready());
  notifier.schedule(0.0f, reminder("Come back"));
  ASSERT_TRUE(pumpUntil(app, [&] { return !daemon->received().empty(); }));
  const test::ReceivedNotification got = daemon->received().front();
  EXPECT_EQ(got.appName, "party-test");
  EXPECT_EQ(got.summary, "Come back");
  EXPECT_EQ(got.body, "Your friends are waiting");
  EXPECT_EQ(got.appIcon, "mail-unread");
  EXPECT_EQ(got.imagePath, "/usr/share/party/icon.png");
  // The colour travels as eight hex digits, red, green, blue and alpha, so opaque blue ends in two
  // pairs of ff.
  EXPECT_EQ(got.iconColor, "#0000ffff");
  settle();
  EXPECT_TRUE(notifier.notices().empty()) << "a shown notification is no notice";

  // The destructor joins the serving thread after its connection is closed, so the next reminder
  // finds no service.
  daemon.reset();
  notifier.schedule(0.0f, reminder("nobody listens"));
  ASSERT_TRUE(pumpUntil(app, [&] { return !notifier.notices().empty(); }));
  EXPECT_TRUE(app.log().contains("shown in the game"));

  // The new daemon starts with an empty list, so anything in it was sent after the replacement.
  daemon = std::make_unique<test::FakeNotificationDaemon>(session.address());
  ASSERT_TRUE(daemon->ready());
  notifier.schedule(0.0f, reminder("back again"));
  ASSERT_TRUE(pumpUntil(app, [&] { return !daemon->received().empty(); }));
  EXPECT_EQ(daemon->received().front().summary, "back again");
  settle();
  // The one notice is left from the time without a daemon; the third reminder added none.
  EXPECT_EQ(notifier.notices().size(), 1u);
}

}  // namespace
}  // namespace party
