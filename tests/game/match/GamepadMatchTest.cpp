#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/screens/PausePanel.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using Phase = Multiplayer::Phase;

// Only the pad's buttons and stick, from the menu through a whole match against bots and back:
// the D-pad finds the main way on, A presses it, X punches, Start pauses and A resumes.
TEST(GamepadOnly, APlayerWithOnlyAGamepadPlaysAWholeMatchAndGetsBackToTheMenu) {
  test::TempDir dir;
  content::Simulation::Options o;
  o.seed = 3;
  o.dataDir = dir.path();
  o.autoplay = false;
  o.levels = {7, 2, 3};
  content::Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  Input& pad = sim.client(0).app->get<Input>();
  const auto press = [&](Key k) {
    pad.keyDown(k);
    sim.step();
    pad.keyUp(k);
    sim.step();
  };
  sim.run(1.0);
  press(Key::Down);
  press(Key::Confirm);
  ASSERT_TRUE(m.flags().RicercaGiocatori) << "the D-pad landed on Play and A pressed it";
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().RoundInCorso; }, 90.0)) << "bots came and the first round began";

  auto& pause = *m.scene().find("CanvasPausa")->get<content::PausePanel>();
  pad.setStick({0.0f, 1.0f});
  press(Key::Punch);
  press(Key::Pause);
  ASSERT_TRUE(pause.open());
  sim.run(1.0);
  press(Key::Confirm);
  EXPECT_FALSE(pause.open()) << "A resumed";

  ASSERT_TRUE(sim.runUntil([&] { return m.phase() == Phase::MatchEnd; }, 400.0));
  pad.setStick({0.0f, 0.0f});
  // The interstitial comes first; under it the final screen's buttons are out of reach.
  EXPECT_TRUE(sim.runUntil(
      [&] {
        press(Key::Down);
        press(Key::Confirm);
        return m.phase() == Phase::Menu;
      },
      60.0))
      << "the D-pad and A found Menu";
  EXPECT_FALSE(sim.client(0).app->device().quitRequested());
}

}  // namespace
}  // namespace party
