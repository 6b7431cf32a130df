/*
 * Drives the pause panel in a match of four simulated clients that share in-memory rooms. The
 * fixture feeds keys to one client's Input and steps the simulation after each change, so the
 * checks can read the outcome straight away. One test leaves a running match through the panel and
 * follows the three remaining clients to the end of theirs. The other opens the panel from a
 * seated client, by the corner button and by the gamepad, and closes it again.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "apps/wiring/InMemoryRooms.h"
#include "content/screens/PausePanel.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using Phase = Multiplayer::Phase;

class PauseInAMatch : public ::testing::Test {
 protected:
  PauseInAMatch() : sim(options(), wiring::inMemoryRooms()) {}
  content::Simulation::Options options() {
    content::Simulation::Options o;
    o.clients = 4;
    o.seed = 6;
    o.dataDir = dir.path();
    o.levels = {2, 3, 0};
    return o;
  }
  Input& input(int i) { return sim.client(i).app->get<Input>(); }
  content::PausePanel& pause(int i) { return *sim.match(i).scene().find("CanvasPausa")->get<content::PausePanel>(); }
  // The press and the release are each followed by a step, so one call is a whole keystroke and
  // takes two steps of simulated time.
  void key(int i, const char* name) {
    input(i).namedKeyDown(name);
    sim.step();
    input(i).namedKeyUp(name);
    sim.step();
  }
  // The condition is never true, so runUntil goes on for the whole time limit and works as a plain
  // delay.
  void wait(double seconds) {
    sim.runUntil([] { return false; }, seconds);
  }
  bool discon(const Multiplayer& m, int slot) { return m.seats().Discon[Slot(slot)]; }

  // Has to stay declared above sim: members are built in declaration order, and building sim calls
  // options(), which reads dir.path(). Destruction runs the other way, so the folder outlives the
  // simulation that uses it.
  test::TempDir dir;
  content::Simulation sim;
};

TEST_F(PauseInAMatch, EscapeOpensThePanelTheBackKeyStaysAndLeaveMatchGoesToTheMenuWhileTheOthersPlayOn) {
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(1).flags().RoundInCorso; }, 120.0));
  Multiplayer& leaver = sim.match(1);
  key(1, "Escape");
  EXPECT_TRUE(pause(1).open());
  EXPECT_FALSE(leaver.backKeyArmed()) << "opening the panel is not the back key";
  EXPECT_TRUE(leaver.flags().RoundInCorso) << "the match goes on behind it";

  // The gamepad's Back is the phone's back key: it arms, it opens nothing.
  input(2).keyDown(Key::Back);
  sim.step();
  input(2).keyUp(Key::Back);
  sim.step();
  EXPECT_FALSE(pause(2).open());
  EXPECT_TRUE(sim.match(2).backKeyArmed());

  // Inside the panel Escape is the back key again.
  key(1, "Escape");
  EXPECT_TRUE(leaver.backKeyArmed());
  EXPECT_TRUE(pause(1).open());

  // Read before the click, because the others' Discon flags are looked up by this seat number and
  // the leaver's own copy may no longer hold it once the game is back on the menu.
  const int slot = leaver.seats().NumGiocatore;
  leaver.scene().find("LasciaPartita")->get<Button>()->click();
  sim.step();
  EXPECT_EQ(leaver.phase(), Phase::Menu);
  EXPECT_FALSE(pause(1).open());
  EXPECT_FALSE(sim.client(1).app->device().quitRequested());
  for (int s = 1; s <= 4; ++s) EXPECT_FALSE(leaver.avatarOf(s)) << "nothing of the match is left, slot " << s;

  for (int i : {0, 2, 3}) {
    Multiplayer& m = sim.match(i);
    EXPECT_TRUE(sim.runUntil([&] { return discon(m, slot); }, 10.0)) << "client " << i << " sees the leaver";
  }
  // All three have to be in MatchEnd at the same step; the leaver is left out, since it is on the
  // menu.
  EXPECT_TRUE(sim.runUntil(
      [&] {
        return sim.match(0).phase() == Phase::MatchEnd && sim.match(2).phase() == Phase::MatchEnd &&
               sim.match(3).phase() == Phase::MatchEnd;
      },
      300.0))
      << "the others finish their match";
  EXPECT_EQ(leaver.phase(), Phase::Menu);
  // Back on the menu, Play works again.
  EXPECT_FALSE(sim.client(1).app->get<NetClient>().inRoom());
}

TEST_F(PauseInAMatch, TheCornerButtonOpensItForTheMouseAndResumeClosesIt) {
  ASSERT_TRUE(sim.runUntil([&] { return sim.match(0).phase() == Phase::Seated; }, 120.0));
  Button& corner = *sim.match(0).scene().find("BottonePausa")->get<Button>();
  corner.click();
  sim.step();
  ASSERT_TRUE(pause(0).open());
  sim.match(0).scene().find("Riprendi")->get<Button>()->click();
  sim.step();
  EXPECT_FALSE(pause(0).open());
  EXPECT_FALSE(sim.client(0).app->device().quitRequested());
  input(0).keyDown(Key::Pause);  // the gamepad's Start
  sim.step();
  input(0).keyUp(Key::Pause);
  sim.step();
  EXPECT_TRUE(pause(0).open()) << "the gamepad opens it too";
  // It opens on "Resume": the first Enter is the panel's, not a punch.
  wait(1.0);
  key(0, "Return");
  EXPECT_FALSE(pause(0).open());
}

}  // namespace
}  // namespace party
