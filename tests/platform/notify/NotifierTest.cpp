/*
 * Checks when a `Notifier` sends a reminder to the desktop, when it keeps it as a notice in the
 * game, and what survives a restart. The fixture couples the notifier to a fake bus and to a clock
 * that follows the app's own time, so running frames is what makes reminders due. Calling `start`
 * again builds a new app on the same data folder, while `shown` belongs to the fixture and keeps
 * its entries. Separate tests cover the silent bus and the hour calculation of `UtcClock`.
 */
#include "platform/notify/Notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include <fstream>

#include "platform/notify/SilentNotificationBus.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A desktop that answers in the next frame, as the real one does, with the answer the test sets.
class FakeBus final : public NotificationBus {
 public:
  FakeBus(App& app, std::vector<Notification>& shown) : app_(app), shown_(shown) {}
  void show(const Notification& n, Answer answer) override {
    shown_.push_back(n);
    // The answer is posted, not called directly, so the notifier cannot rely on having it when
    // `show` returns. `error` is copied now, and a later change affects only later calls.
    app_.post([answer = std::move(answer), error = error] { answer(error.empty() ? Status(Done{}) : Failure{error}); });
  }
  std::string error;  // empty: shown

 private:
  App& app_;
  std::vector<Notification>& shown_;
};

Notification reminder(std::string title = "Come back") {
  return {std::move(title), "Your friends are waiting", "party", "mail-unread", colors::blue};
}

std::vector<std::string> titles(const std::deque<Notification>& notices) {
  std::vector<std::string> t;
  for (const auto& n : notices) t.push_back(n.title);
  return t;
}

// 2030-05-17 18:30:00 UTC.
const UtcClock::TimePoint kEvening = std::chrono::sys_days{std::chrono::year{2030} / 5 / 17} + 18h + 30min;

class NotifierTest : public test::AppFixture {
 protected:
  NotifierTest() { start(); }

  // A new App on the same data folder, as after a restart.
  void start() {
    // The old app must be gone before the new one opens the same folder. `fakeBus` and `notifier`
    // point into the old app and are invalid until they are set again below.
    app_.reset();
    app_ = std::make_unique<App>(test::testOptions(dir_.path() / "data"));
    auto& utc = app().add<UtcClock>();
    // Reads the time through `app()`, so the clock belongs to the current app and begins again
    // near `kEvening` after a restart.
    utc.setSource([this] {
      return kEvening +
             std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(app().time().now));
    });
    auto bus = std::make_unique<FakeBus>(app(), shown);
    // The notifier takes ownership of the bus, so the pointer is kept before the move to let tests
    // set `error`.
    fakeBus = bus.get();
    notifier = &app().add<Notifier>(app(), utc, std::move(bus));
  }
  // The app runs at 60 frames a second: `seconds(1.9)` is 114 frames and `seconds(0.2)` another
  // 12.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }

  std::vector<Notification> shown;
  FakeBus* fakeBus = nullptr;
  Notifier* notifier = nullptr;
};

TEST_F(NotifierTest, InTheBackgroundTheDesktopShowsItWhenDue) {
  app().setPaused(true);
  notifier->schedule(2.0f, reminder());
  seconds(1.9);
  EXPECT_THAT(shown, IsEmpty());
  // 114 + 12 = 126 frames are 2.1 s, just past the due time of 2 s.
  seconds(0.2);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Come back");
  EXPECT_EQ(shown[0].smallIcon, "mail-unread");
  EXPECT_EQ(shown[0].iconColor, colors::blue);
  // One more frame lets the posted answer arrive, so that a failure would have shown up as a
  // notice.
  frames(1);
  EXPECT_THAT(notifier->notices(), IsEmpty());
  EXPECT_THAT(notifier->scheduled(), IsEmpty());
  EXPECT_FALSE(logged("notifications"));
}

TEST_F(NotifierTest, ComingBackBeforeItIsDueCancelsIt) {
  app().setPaused(true);
  notifier->schedule(2.0f, reminder());
  seconds(1);
  app().setPaused(false);
  notifier->cancelAll();
  // Runs to about 6 s, well past the due time of 2 s, so a reminder that was merely delayed would
  // still be caught.
  seconds(5);
  EXPECT_THAT(shown, IsEmpty());
  EXPECT_THAT(notifier->notices(), IsEmpty());
}

TEST_F(NotifierTest, WithoutADesktopServiceItLogsOnceAndKeepsNotices) {
  // Must be set before the reminders fall due, because the bus takes the text at the moment of
  // `show`.
  fakeBus->error = "The name org.freedesktop.Notifications was not provided";
  app().setPaused(true);
  notifier->schedule(1.0f, reminder("first"));
  notifier->schedule(2.0f, reminder("second"));
  seconds(3);
  app().setPaused(false);
  EXPECT_THAT(titles(notifier->notices()), ElementsAre("first", "second"));
  const auto& lines = app().log().lines();
  // Both reminders failed, yet the explanation is logged a single time, while each of them is kept
  // as a notice.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("shown in the game") != std::string::npos; }),
            1);
  EXPECT_EQ(notifier->takeNotice()->title, "first");
  EXPECT_EQ(notifier->takeNotice()->title, "second");
  // Taking a notice removes it, oldest first, and an empty list gives an empty result.
  EXPECT_FALSE(notifier->takeNotice());
}

TEST_F(NotifierTest, DueInTheForegroundBecomesANoticeAtOnce) {
  notifier->schedule(0.5f, reminder());
  seconds(1);
  EXPECT_THAT(shown, IsEmpty());
  EXPECT_THAT(titles(notifier->notices()), ElementsAre("Come back"));
}

TEST_F(NotifierTest, TheScheduleSurvivesARestartAndSoDoesACancel) {
  notifier->schedule(60.0f, reminder());
  start();
  ASSERT_EQ(notifier->scheduled().size(), 1u);
  const auto& kept = notifier->scheduled()[0];
  EXPECT_EQ(kept.notification.title, "Come back");
  EXPECT_EQ(kept.notification.text, "Your friends are waiting");
  EXPECT_EQ(kept.notification.largeIcon, "party");
  EXPECT_EQ(kept.notification.iconColor, colors::blue);
  // The due time is stored as a point in time and not as a remaining delay. No frame has run, so
  // it is exactly 60 s after `kEvening`.
  EXPECT_EQ(kept.due, kEvening + 60s);

  notifier->cancelAll();
  start();
  EXPECT_THAT(notifier->scheduled(), IsEmpty());
}

TEST_F(NotifierTest, AnOverdueReminderFiresAfterARestartUnlessCancelledAtStart) {
  // No frame runs before the restart, so the reminder is still waiting in the stored schedule and
  // is overdue when the new app reads it.
  notifier->schedule(0.0f, reminder());
  start();
  app().setPaused(true);
  frames(2);
  EXPECT_EQ(shown.size(), 1u);

  // Cancels as soon as it is created, which has to come early enough to stop an overdue reminder
  // before it is shown.
  struct CancelAtCreation : Component {
    void OnCreate() override { app().get<Notifier>().cancelAll(); }
  };
  shown.clear();
  notifier->schedule(0.0f, reminder());
  start();
  app().setPaused(true);
  scene().create("Reminders").add<CancelAtCreation>();
  frames(2);
  EXPECT_THAT(shown, IsEmpty());
}

TEST_F(NotifierTest, AnUnreadableScheduleStartsEmptyAndIsReplaced) {
  // The text breaks off in the middle of an object. The temporary stream is closed at the end of
  // this statement, so the file is complete on disk before `start` reads it.
  std::ofstream(dir_.path() / "data" / "notifications.json") << "{\"scheduled\": [{\"title\": 3";
  start();
  EXPECT_TRUE(logged("schedule unreadable"));
  EXPECT_THAT(notifier->scheduled(), IsEmpty());
  notifier->schedule(5.0f, reminder());
  // A second restart proves that the new schedule replaced the unreadable file, not just the list
  // in memory.
  start();
  EXPECT_EQ(notifier->scheduled().size(), 1u);
}

TEST(SilentNotificationBus, HeadlessRunsFallBackToNotices) {
  test::TempDir dir;
  App app(test::testOptions(dir.path()));
  auto& utc = app.add<UtcClock>();
  auto& notifier = app.add<Notifier>(app, utc, std::make_unique<SilentNotificationBus>(app));
  app.setPaused(true);
  notifier.schedule(0.0f, reminder());
  // Two frames, because the refusal comes back as an answer after the reminder was handed over.
  app.frame();
  app.frame();
  EXPECT_THAT(titles(notifier.notices()), ElementsAre("Come back"));
  EXPECT_TRUE(app.log().contains("shown in the game"));
}

TEST(UtcClock, HourOfTheDay) {
  using std::chrono::sys_days;
  using std::chrono::year;
  // The last case lies 1800 s before the epoch. Plain integer division by 3600 would round towards
  // zero and give hour 0, where 23 is right.
  const std::vector<std::pair<UtcClock::TimePoint, int>> cases = {
      {kEvening, 18},
      {sys_days{year{2030} / 5 / 17} + 19h, 19},
      {sys_days{year{2030} / 5 / 17}, 0},
      {sys_days{year{2030} / 5 / 17} + 23h + 59min + 59s, 23},
      {sys_days{year{1969} / 12 / 31} + 23h + 30min, 23},  // before the epoch: counts stay positive
  };
  UtcClock utc;
  for (const auto& [when, hour] : cases) {
    // The source keeps its own copy of the time, so it does not depend on the loop variable.
    utc.setSource([when = when] { return when; });
    EXPECT_EQ(utc.hour(), hour);
  }
}

TEST(UtcClock, DefaultsToTheSystemClock) {
  UtcClock utc;
  const auto before = std::chrono::system_clock::now();
  const auto now = utc.now();
  EXPECT_LE(before, now);
  // The wide margin allows for a slow machine and still tells the system clock from a fixed or
  // shifted one.
  EXPECT_LT(now - before, 60s);
}

}  // namespace
}  // namespace party
