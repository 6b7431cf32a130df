/*
 * Checks what happens when the game goes to the background: a reminder is scheduled if the current
 * UTC hour is the configured one, and a client in a room leaves it. The reminder tests set the
 * clock through now_, then pause and resume the app around single frames and inspect the notifier.
 * Returning to the game or starting it again cancels a waiting reminder. The room test uses two
 * simulated clients sharing in-memory rooms instead.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/GameClient.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "game/services/Notifiche.h"
#include "platform/net/NetClient.h"
#include "platform/notify/Notifier.h"
#include "platform/notify/UtcClock.h"
#include "tests/support/AppFixture.h"

namespace party::test {
namespace {

using namespace std::chrono_literals;
using Time = UtcClock::TimePoint;

// Midnight of a fixed day; tests add hours and minutes to it, so results don't depend on when they
// run.
const Time kDay = std::chrono::sys_days{std::chrono::year{2031} / 3 / 9};

// A headless client on the main menu whose UTC clock the test sets.
class NotificheTest : public ::testing::Test {
 protected:
  void start() {
    content::GameClientOptions o;
    o.app = testOptions(dir_.path());
    client_ = content::makeGameClient(std::move(o));
    // The clock reads now_ at every query, so a test can move time after the start. It is
    // installed before the first frame, which would otherwise run on another time source.
    client_.app->get<UtcClock>().setSource([this] { return now_; });
    client_.app->frame();
  }
  App& app() { return *client_.app; }
  Notifier& notifier() { return app().get<Notifier>(); }
  Notifiche& reminders() { return *client_.match->object().get<Notifiche>(); }
  void background() {
    app().setPaused(true);
    app().frame();
  }
  void foreground() {
    app().setPaused(false);
    app().frame();
  }

  // Every start() in a test uses this same folder, so a new client finds what the previous one
  // stored.
  TempDir dir_;
  Time now_ = kDay + 18h + 30min;
  // Declared last and so destroyed first, while the now_ its clock reads still exists.
  content::GameClient client_;
};

TEST_F(NotificheTest, GoingToTheBackgroundInsideTheHourSchedulesTheReminderTwoSecondsLater) {
  start();
  reminders().OrarioNotifica = 18;
  background();
  ASSERT_EQ(notifier().scheduled().size(), 1u);
  const ScheduledNotification& r = notifier().scheduled()[0];
  // With the clock at 18:30:00 the reminder is due at 18:30:02.
  EXPECT_EQ(r.due, now_ + 2s);
  EXPECT_EQ(r.notification.title, reminders().TitoloNotOrario);
  EXPECT_EQ(r.notification.text, reminders().ContenutoNotOrario);
  EXPECT_FALSE(r.notification.title.empty());
  EXPECT_EQ(r.notification.iconColor, colors::blue);
  EXPECT_FALSE(r.notification.largeIcon.empty());
  EXPECT_FALSE(r.notification.smallIcon.empty());
}

TEST_F(NotificheTest, OnlyTheConfiguredHourSchedulesAndAnHourOutsideTheDayNever) {
  struct Case {
    Time at;
    int hour;
    bool schedules;
  };
  // The first two cases lie just outside hour 18, at 19:00:00 and 17:59:59. Hour 24 must not wrap
  // round to midnight, nor -1 to 23:00, while 0 is a valid hour and schedules at 00:30.
  for (const Case& c : {Case{kDay + 19h, 18, false}, Case{kDay + 17h + 59min + 59s, 18, false},
                        Case{kDay + 0h, 24, false}, Case{kDay + 23h, -1, false}, Case{kDay + 0h + 30min, 0, true}}) {
    start();
    now_ = c.at;
    reminders().OrarioNotifica = c.hour;
    background();
    EXPECT_EQ(notifier().scheduled().size(), c.schedules ? 1u : 0u) << "hour " << c.hour;
    // Cancels what this case scheduled, so the next one, sharing the folder, starts with none
    // waiting.
    foreground();
  }
}

TEST_F(NotificheTest, ComingBackOrStartingAgainCancelsTheReminder) {
  start();
  reminders().OrarioNotifica = 18;
  background();
  ASSERT_EQ(notifier().scheduled().size(), 1u);
  foreground();
  EXPECT_TRUE(notifier().scheduled().empty()) << "cancelled on return, before it was due";
  // Moves to 18:30:12, past the 18:30:02 due time, so a reminder that had survived would show in
  // the next frame.
  now_ += 10s;
  app().frame();
  EXPECT_TRUE(notifier().notices().empty()) << "a cancelled reminder never shows";

  // A reminder left waiting by a game that was closed in the background goes at the next start.
  background();
  ASSERT_EQ(notifier().scheduled().size(), 1u);
  // Destroys the old client first; start() alone would build the new one on the same folder while
  // the old one still existed.
  client_ = {};
  start();
  EXPECT_TRUE(notifier().scheduled().empty());
}

// Minimised in a room, the client leaves it and the room service, and the other player sees it gone.
TEST(NotificheRoom, GoingToTheBackgroundLeavesTheRoomAndDisconnects) {
  TempDir dir;
  content::Simulation::Options o;
  o.clients = 2;
  o.dataDir = dir.path();
  content::Simulation sim(o, wiring::inMemoryRooms());
  NetClient& away = sim.client(1).app->get<NetClient>();
  NetClient& stays = sim.client(0).app->get<NetClient>();
  ASSERT_TRUE(sim.runUntil([&] { return away.inRoom() && stays.inRoom() && stays.playerCount() == 2; }, 20.0));
  sim.client(1).app->setPaused(true);
  // No frame runs between the pause and these checks, so leaving and disconnecting must finish
  // inside setPaused itself.
  EXPECT_FALSE(away.inRoom());
  EXPECT_FALSE(away.inLobby());
  EXPECT_FALSE(away.isConnected());
  // The remaining client learns of the departure through the room service, so it needs simulated
  // time to pass.
  EXPECT_TRUE(sim.runUntil([&] { return stays.playerCount() == 1; }, 5.0));
}

}  // namespace
}  // namespace party::test
