#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// Each level's song starts at the music slider's volume, in the first round and after the
// fade of a round's end, and at 0 stays silent.
TEST(MusicVolume, EveryLevelsSongStartsAtTheSlidersVolume) {
  test::TempDir dir;
  content::Simulation::Options o;
  o.seed = 2;
  o.dataDir = dir.path();
  o.levels = {2, 3, 7};
  content::Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  AudioSource& music = *m.interface().Audio.GestioneMusica->get<AudioSource>();
  m.interface().Impostazioni.SliderMusica->setValue(3);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().IniziaRound; }, 120.0));
  EXPECT_FLOAT_EQ(music.volume(), 0.3f);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().CalcoloPunti; }, 120.0));
  m.interface().Impostazioni.SliderMusica->setValue(0);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().IniziaRound; }, 120.0));
  EXPECT_FLOAT_EQ(music.volume(), 0.0f);
  m.interface().Impostazioni.SliderMusica->setValue(10);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().CalcoloPunti; }, 120.0));
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().IniziaRound; }, 120.0));
  EXPECT_FLOAT_EQ(music.volume(), 1.0f);
}

}  // namespace
}  // namespace party
