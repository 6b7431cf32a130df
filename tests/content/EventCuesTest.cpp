#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/GameClient.h"
#include "content/cues/EventCues.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/audio/CapturedAudio.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

using content::Cue;

// Quieter than any cue at its softest, louder than rounding noise: about -34 dBFS.
constexpr float kNoiseFloor = 0.02f;
constexpr double kWithin = 0.1;

content::EventCues& cuesOf(App& app) {
  content::EventCues* cues = content::eventCues(app.scene());
  check(cues != nullptr, "the game scene has its cue player");
  return *cues;
}

// What the speakers played in the tenth of a second after each event, per event.
std::map<Cue, std::vector<float>> peaksAfterEvents(App& app) {
  const auto& captured = app.get<CapturedAudio>();
  std::map<Cue, std::vector<float>> peaks;
  for (const auto& heard : cuesOf(app).log()) peaks[heard.cue].push_back(captured.peak(heard.at, kWithin));
  return peaks;
}

// Every few seconds of play a staged event the wandering autoplay might not meet by itself: a
// coin and a skull dropped on the own avatar, a punch flying into a bot.
void stage(Multiplayer& m, double now, double& next) {
  if (!m.flags().RoundInCorso || now < next || !m.avatarOf(m.seats().NumGiocatore) || !m.avatarOf(2)) return;
  next = now + 1.5;
  Scene& s = m.scene();
  if (m.state().LivelloSel == 3) {
    static constexpr const char* kDrops[] = {"Moneta", "Teschio"};
    s.spawn(kDrops[static_cast<int>(now / 1.5) % 2],
            m.avatarOf(m.seats().NumGiocatore)->transform().position() + Vec3(0, 2.5f, 0));
  } else {
    s.spawn("Pugno", m.avatarOf(2)->transform().position() + Vec3(0, 0.8f, -1.2f));
  }
}

// One match against bots over three levels, the music off so that only the effects reach the
// speakers; the cues heard, each checked for sound in the tenth of a second after it.
std::set<Cue> heardInAMatch(std::vector<int> levels) {
  test::TempDir dir;
  content::Simulation::Options o;
  o.seed = 4;
  o.dataDir = dir.path();
  o.levels = std::move(levels);
  o.captureAudio = true;
  content::Simulation sim(o, wiring::inMemoryRooms());
  sim.step();
  Multiplayer& m = sim.match(0);
  m.interface().Impostazioni.SliderMusica->setValue(0.0f);
  int rounds = 0;
  bool playing = false;
  double next = 0.0;
  sim.runUntil(
      [&] {
        stage(m, sim.seconds(), next);
        if (playing && !m.flags().RoundInCorso) ++rounds;
        playing = m.flags().RoundInCorso;
        return rounds == 3;
      },
      400.0);
  EXPECT_EQ(rounds, 3);
  sim.run(kWithin);
  std::set<Cue> heard;
  for (const auto& [cue, peaks] : peaksAfterEvents(*sim.client(0).app)) {
    heard.insert(cue);
    for (float peak : peaks) EXPECT_GT(peak, kNoiseFloor) << content::cueName(cue);
  }
  return heard;
}

TEST(EventCues, EveryMatchEventIsFollowedBySoundWithinATenthOfASecond) {
  std::set<Cue> heard = heardInAMatch({0, 4, 7});
  heard.merge(heardInAMatch({3, 5, 8}));
  for (Cue cue : {Cue::CrownTaken, Cue::BombPassed, Cue::FuseNearEnd, Cue::BallTaken, Cue::PunchLanded, Cue::DropGood,
                  Cue::DropBad, Cue::TileCracking, Cue::WallPassing, Cue::LastStanding, Cue::RoundWon})
    EXPECT_TRUE(heard.contains(cue)) << content::cueName(cue) << " happened in the run";
}

class CapturedClient : public ::testing::Test {
 protected:
  CapturedClient() {
    content::GameClientOptions o;
    o.app = test::testOptions(dir_.path());
    o.captureAudio = true;
    client_ = content::makeGameClient(std::move(o));
    frames(2);
  }
  Multiplayer& m() { return *client_.match; }
  App& app() { return *client_.app; }
  const CapturedAudio& captured() { return app().get<CapturedAudio>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app().frame();
  }

  test::TempDir dir_;
  content::GameClient client_;
};

TEST_F(CapturedClient, AMenuPressAndTheChestsRevealAreHeard) {
  m().interface().Shop.SoldiTotali = 10000;
  m().VerificaShop();
  m().interface().Shop.BottoneCompraOro->click();
  for (int i = 0; i < 180; ++i) frames(1);
  const auto peaks = peaksAfterEvents(app());
  for (Cue cue : {Cue::MenuClick, Cue::ChestReveal}) {
    SCOPED_TRACE(content::cueName(cue));
    ASSERT_TRUE(peaks.contains(cue));
    for (float peak : peaks.at(cue)) EXPECT_GT(peak, kNoiseFloor);
  }
}

// The level's song at full, at a quarter and off: the loudest second of each follows the slider.
TEST_F(CapturedClient, TheMusicFollowsItsSlider) {
  auto& music = *m().interface().Audio.GestioneMusica->get<AudioSource>();
  music.setClip(m().interface().Audio.Canzoni[0]);
  music.play();
  std::vector<float> loudest;
  for (float slider : {10.0f, 2.5f, 0.0f}) {
    m().interface().Impostazioni.SliderMusica->setValue(slider);
    const double from = captured().seconds();
    frames(60);
    loudest.push_back(captured().peak(from + 0.05, 0.9));
  }
  EXPECT_GT(loudest[0], 0.1f);
  EXPECT_NEAR(loudest[1] / loudest[0], 0.25f, 0.08f);
  EXPECT_LT(loudest[2], 1e-6f);
}

}  // namespace
}  // namespace party
