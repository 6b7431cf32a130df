/*
 * Runs the music fade through real frames on a silent audio output and records the source's volume
 * after each one. The fixture puts a looping source and the fade on the same object. A test sets
 * step and volume, plays the source, starts the fade, then lets run() collect volumes until
 * playback stops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/match/AttenuazioneMusica.h"
#include "platform/audio/AddAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

class MusicFade : public test::AppFixture {
 protected:
  MusicFade() {
    addAudio(app(), AudioOutput::Silent);
    SceneObject& o = scene().create("GestioneMusica");
    source = &o.add<AudioSource>(std::make_shared<AudioClip>("Canzone", std::vector<float>(8000, 0.1f), 8000));
    // Looping rules out the clip reaching its own end, so a stop seen by run() comes from the
    // fade.
    source->setLoop(true);
    fade = &o.add<AttenuazioneMusica>();
    frames(1);
  }
  // The volume after each frame until the music stops, and the frame it stopped in.
  std::vector<float> run(int& stoppedIn) {
    std::vector<float> volumes;
    // Gives up after 100 frames with stoppedIn at 101, so a fade that never stops fails the check
    // instead of hanging.
    for (stoppedIn = 1; stoppedIn <= 100; ++stoppedIn) {
      frames(1);
      if (!source->isPlaying()) return volumes;
      volumes.push_back(source->volume());
    }
    return volumes;
  }

  AudioSource* source = nullptr;
  AttenuazioneMusica* fade = nullptr;
};

TEST_F(MusicFade, StepsDownOneAmountPerFrameThenStopsTheFrameAfterSilence) {
  struct Case {
    float step, volume;
    std::vector<float> volumes;
    int stoppedIn;
  };
  const std::vector<Case> cases{
      {0.25f, 1.0f, {0.75f, 0.5f, 0.25f, 0.0f}, 5},
      {0.25f, 0.3f, {0.05f, 0.0f}, 3},  // held at 0, never below
      {0.25f, 0.0f, {}, 1},             // the music slider at 0: stopped at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    fade->DiminuzioneVolume = c.step;
    source->setVolume(c.volume);
    source->play();
    fade->AttenuazioneVolume();
    int stoppedIn = 0;
    const std::vector<float> volumes = run(stoppedIn);
    ASSERT_EQ(volumes.size(), c.volumes.size());
    for (std::size_t i = 0; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i], c.volumes[i], 1e-6f) << i;
    EXPECT_EQ(stoppedIn, c.stoppedIn);
    EXPECT_FALSE(fade->Attenua);
  }
}

TEST_F(MusicFade, IdleUntilStartedAndASecondStartChangesNothing) {
  fade->DiminuzioneVolume = 0.25f;
  source->setVolume(1.0f);
  source->play();
  frames(3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->volume(), 1.0f);

  fade->AttenuazioneVolume();
  frames(2);
  fade->AttenuazioneVolume();
  int stoppedIn = 0;
  // Two frames have already taken 1.0 down to 0.5, so 0.25 and 0 are what is left; run() counts
  // from its own first frame, hence 3 below.
  EXPECT_EQ(run(stoppedIn), (std::vector<float>{0.25f, 0.0f}));
  EXPECT_EQ(stoppedIn, 3);
}

}  // namespace
}  // namespace party
