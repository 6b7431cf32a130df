/*
 * Covers the ways a player's device closes the game, by the back key or by pausing the app, and
 * the camera shake during a round. The back key and pause tests run a whole in-memory simulation
 * and read the device's quit request. The shake tests switch the match component off and call its
 * after-frame step themselves, once per simulated frame.
 */
#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/input/Input.h"
#include "platform/net/NetClient.h"
#include "platform/render/Renderer.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChangeState.h"

namespace party {
namespace {

using content::Simulation;

Simulation::Options oneClient(const test::TempDir& dir) {
  Simulation::Options o;
  o.autoplay = false;
  o.dataDir = dir.path();
  return o;
}

class BackKey : public ::testing::Test {
 protected:
  BackKey() : sim(oneClient(dir), wiring::inMemoryRooms()) { sim.step(); }
  Input& input() { return sim.client(0).app->get<Input>(); }
  bool quit() { return sim.client(0).app->device().quitRequested(); }
  // Presses the back key at each time (seconds from now) for a tenth of a second.
  void press(std::initializer_list<double> at) {
    // Tracks the simulated time already spent since the call. For {0.0, 3.0} the key goes down at
    // once, is held 0.1 s, and 2.9 s pass before the second press. Times must ascend by at least
    // 0.1 s, or the wait would be negative.
    double now = 0;
    for (double t : at) {
      sim.run(t - now);
      input().keyDown(Key::Back);
      sim.run(0.1);
      input().keyUp(Key::Back);
      now = t + 0.1;
    }
    // Each sequence ends 10 s after the call, so a quit that comes late is seen too.
    sim.run(10.0 - now);
  }
  // Declared before sim because members are built in this order and sim's options read its path;
  // it is also destroyed after sim.
  test::TempDir dir;
  Simulation sim;
};

TEST_F(BackKey, ASecondPressInsideItsWindowClosesTheGame) {
  press({0.0, 3.0});
  EXPECT_TRUE(quit());
}

TEST_F(BackKey, OnePressOrASecondOneOutsideTheWindowDoesNot) {
  // 1.5 s is before the window opens; 8.5 s is after it closed, which starts a new one.
  press({0.0, 1.5, 8.5});
  EXPECT_FALSE(quit());
}

TEST_F(BackKey, HoldingItPastTwoSecondsClosesTheGame) {
  input().keyDown(Key::Back);
  sim.run(1.9);
  EXPECT_FALSE(quit());
  // Brings the hold to 2.1 s in total, just past the limit that 1.9 s stayed under.
  sim.run(0.2);
  EXPECT_TRUE(quit());
}

TEST(Pause, ClosesTheGameOnlyBetweenTheSeatedWaitAndTheResults) {
  struct Case {
    const char* phase;
    bool PhaseFlags::*flag;
    bool closes;
  };
  const Case cases[] = {
      {"menu", nullptr, false},
      {"search", &PhaseFlags::RicercaGiocatori, false},
      {"seated", &PhaseFlags::PartitaIniziata, true},
      {"draw", &PhaseFlags::SelezioneLivello, true},
      {"countdown", &PhaseFlags::IniziaRound, true},
      {"play", &PhaseFlags::RoundInCorso, true},
      {"results", &PhaseFlags::CalcoloPunti, true},
      {"match end", &PhaseFlags::PartitaFinita, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.phase);
    test::TempDir dir;
    // A new simulation for each phase, because a quit request outlasts the resume and would carry
    // over into the next case.
    Simulation sim(oneClient(dir), wiring::inMemoryRooms());
    sim.step();
    App& app = *sim.client(0).app;
    if (k.flag) setFlag(sim.match(0), k.flag, true);
    app.setPaused(true);
    EXPECT_EQ(app.device().quitRequested(), k.closes);
    app.setPaused(false);
    EXPECT_EQ(app.device().quitRequested(), k.closes) << "resuming changes nothing";
  }
}

TEST(Pause, ASeatedPlayerWhoLeavesIsSeenLeavingByTheOthers) {
  test::TempDir dir;
  Simulation::Options o;
  o.clients = 4;
  o.seed = 5;
  o.dataDir = dir.path();
  Simulation sim(o, wiring::inMemoryRooms());
  // Client 0 must be seated for its pause to close the game, and client 1 must be in the match to
  // see the count drop to three.
  ASSERT_TRUE(
      sim.runUntil([&] { return sim.match(0).flags().PartitaIniziata && sim.match(1).flags().PartitaIniziata; }, 20.0));
  sim.client(0).app->setPaused(true);
  EXPECT_TRUE(sim.client(0).app->device().quitRequested());
  EXPECT_TRUE(sim.runUntil([&] { return sim.client(1).app->get<NetClient>().playerCount() == 3; }, 2.0));
}

// The after-frame step driven by hand, so that no round logic runs around the shake.
class Shake : public ::testing::Test {
 protected:
  Shake() : sim(oneClient(dir), wiring::inMemoryRooms()) {
    sim.step();
    m().setEnabled(false);
    setFlag(m(), &PhaseFlags::RoundInCorso, true);
    auto& v = m().interface().VibraCam;
    v.TempoRitardoVibraCam = 0.2f;
    v.Forza = 0.5f;
    v.Durata = 1.0f;
    v.Riduzione = 4.0f;  // a quarter of a second of jitter
    camera = &sim.client(0).app->get<Renderer>().mainCamera()->object();
    rest = camera->transform().localPosition;
  }
  Multiplayer& m() { return sim.match(0); }
  // The callback runs after the after-frame step, so it reads the camera where that frame's shake
  // left it.
  void frames(int n, const std::function<void()>& each = {}) {
    for (int i = 0; i < n; ++i) {
      sim.step();
      m().OnAfterFrame();
      if (each) each();
    }
  }
  test::TempDir dir;
  Simulation sim;
  SceneObject* camera = nullptr;
  Vec3 rest{0.0f};
};

TEST_F(Shake, WaitsJittersWithinItsStrengthThenReturnsExactly) {
  m().VibrazioneCam();
  EXPECT_EQ(m().interface().VibraCam.Cam.get(), camera);
  frames(11);  // 0.18 s: still waiting
  EXPECT_EQ(camera->transform().localPosition, rest);
  float furthest = 0.0f;
  // At 60 frames a second these are frames 12 to 26, up to 0.43 s. The wait ends at 0.2 s and the
  // jitter at about 0.45 s, so they cover nearly all of it, and the ten frames that follow pass
  // its end.
  frames(15, [&] { furthest = std::max(furthest, glm::length(camera->transform().localPosition - rest)); });
  EXPECT_GT(furthest, 0.0f);
  EXPECT_LE(furthest, 0.5f + 1e-5f);
  frames(10);
  EXPECT_EQ(camera->transform().localPosition, rest) << "back exactly where it was";
  EXPECT_FALSE(m().interface().VibraCam.Vibra);
  EXPECT_EQ(m().interface().VibraCam.Durata, 1.0f) << "the budget is restored";
  EXPECT_EQ(m().interface().VibraCam.TempoAttuale, 0.0f);
}

TEST_F(Shake, NothingMovesOutsideRoundPlay) {
  setFlag(m(), &PhaseFlags::RoundInCorso, false);
  m().VibrazioneCam();
  frames(40);
  EXPECT_EQ(camera->transform().localPosition, rest);
  EXPECT_TRUE(m().interface().VibraCam.Vibra) << "held until play resumes";
  EXPECT_EQ(m().interface().VibraCam.TempoAttuale, 0.0f);
}

TEST_F(Shake, ARequestDuringTheJitterTakesTheDisplacedPlaceAsItsRest) {
  m().VibrazioneCam();
  // Sixteen frames are about 0.27 s: past the 0.2 s wait but inside the jitter, so the camera is
  // off its rest and part of Durata is spent.
  frames(16);
  const Vec3 displaced = camera->transform().localPosition;
  const float left = m().interface().VibraCam.Durata;
  ASSERT_NE(displaced, rest);
  m().VibrazioneCam();
  frames(40);
  EXPECT_EQ(camera->transform().localPosition, displaced);
  EXPECT_EQ(m().interface().VibraCam.Durata, left);
}

}  // namespace
}  // namespace party
