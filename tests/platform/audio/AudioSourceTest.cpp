/*
 * Drives AudioSource components through the app's audio in two forms. The silent form advances
 * with simulated frames of 1/60 s, so those tests can count exactly when a clip ends; the device
 * form mixes on another thread in real time and has to be polled. Sources live on scene objects,
 * and the tests also cover how deactivating or removing the object affects the sound. The last
 * test changes the process environment to make opening a device fail.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/audio/AddAudio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudio.h"
#include "platform/audio/SilentAudio.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// The sample count is seconds times rate, cut to a whole number: 0.5 s at 8000 gives 4000 samples.
ClipPtr clipOf(std::string name, float seconds, int rate = 8000) {
  return std::make_shared<AudioClip>(std::move(name),
                                     std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.1f), rate);
}

class SilentAudioTest : public test::AppFixture {
 protected:
  SilentAudioTest() { addAudio(app(), AudioOutput::Silent); }

  // Passing nullptr gives a source without a clip. One frame runs before the source is handed to
  // the test.
  AudioSource& source(ClipPtr clip = clipOf("Canzone0", 0.5f)) {
    auto& s = scene().create("GestioneMusica").add<AudioSource>(std::move(clip));
    frames(1);
    return s;
  }
};

TEST_F(SilentAudioTest, VolumeIsHeldToRange) {
  auto& s = source();
  struct Case {
    float set, expected;
  };
  // NaN needs its own case because every ordered comparison with it is false, so a plain clamp
  // could let it through.
  for (const Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}, Case{NAN, 0.0f}}) {
    s.setVolume(c.set);
    EXPECT_EQ(s.volume(), c.expected) << "set " << c.set;
  }
  // Steps of a quarter reach silence exactly, and no step goes below it.
  s.setVolume(1.0f);
  // 0.25 is exact in binary, so four steps from 1 land on 0 with no rounding left over.
  for (int i = 0; i < 4; ++i) s.setVolume(s.volume() - 0.25f);
  EXPECT_EQ(s.volume(), 0.0f);
  s.setVolume(s.volume() - 0.25f);
  EXPECT_EQ(s.volume(), 0.0f);
}

TEST_F(SilentAudioTest, PlayingEndsWhenTheClipsTimeHasPassed) {
  auto& s = source();
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(s.clip()->name(), "Canzone0");
  frames(29);  // 29/60 s of a 0.5 s clip
  EXPECT_TRUE(s.isPlaying());
  // 31 frames are about 0.517 s, just past the clip's 0.5 s.
  frames(2);
  EXPECT_FALSE(s.isPlaying());
  // Playing again starts over from the beginning.
  s.play();
  frames(29);
  EXPECT_TRUE(s.isPlaying());
  s.play();
  // By now 58 frames have passed since the first of these two plays, well over the clip's 30, so
  // only a restart can keep it playing.
  frames(29);
  EXPECT_TRUE(s.isPlaying()) << "a second play restarts the clip";
}

TEST_F(SilentAudioTest, LoopKeepsPlayingAndPitchShortensTheClip) {
  auto& s = source();
  s.setLoop(true);
  s.play();
  // Two seconds, or four passes of the 0.5 s clip.
  frames(120);
  EXPECT_TRUE(s.isPlaying());
  s.setLoop(false);
  // At most one pass is left wherever the loop stood, and 31 frames outlast it.
  frames(31);
  EXPECT_FALSE(s.isPlaying()) << "leaving the loop lets the clip end";
  s.setPitch(2.0f);
  s.play();
  // At pitch 2 the clip lasts 0.25 s, which is 15 frames.
  frames(16);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(SilentAudioTest, StopClipChangeDisableAndRemovalAllStop) {
  auto& s = source();
  auto& audio = app().get<Audio>();
  s.play();
  s.stop();
  EXPECT_FALSE(s.isPlaying());

  s.play();
  s.setClip(clipOf("Canzone1", 1.0f));
  EXPECT_FALSE(s.isPlaying()) << "a new clip waits for play";
  s.play();
  EXPECT_EQ(s.clip()->name(), "Canzone1");
  EXPECT_EQ(audio.playingCount(), 1);

  s.object().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio.playingCount(), 0);
  // Playing on an inactive object is refused with a log line that names the object.
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(logged("Audio source is not active, not played: GestioneMusica"));
  s.object().setActive(true);

  // Looping rules out the clip simply ending, so the count can only drop because of the removal.
  s.setLoop(true);
  s.play();
  scene().remove(s.object());
  EXPECT_EQ(audio.playingCount(), 0);
  // A frame after the removal shows that the app keeps running without the source; s must not be
  // used from here on.
  frames(1);
}

TEST_F(SilentAudioTest, NothingToPlayIsNotAnError) {
  auto& s = source(nullptr);
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.clip(), nullptr);
}

// The device form under SDL's dummy driver: the mixer runs on SDL's own thread, in real time.
class DeviceAudioTest : public test::AppFixture {};

TEST_F(DeviceAudioTest, DeviceFormPlaysClipsToTheirEnd) {
  Audio& audio = addAudio(app(), AudioOutput::Device);
  ASSERT_NE(dynamic_cast<SdlAudio*>(&audio), nullptr) << "the dummy driver gives a device";
  auto& once = scene().create("SuonoCaduta").add<AudioSource>(clipOf("Caduta", 0.05f));
  auto& looped = scene().create("GestioneMusica").add<AudioSource>(clipOf("Canzone", 0.05f));
  looped.setLoop(true);
  frames(1);
  once.play();
  looped.play();
  EXPECT_TRUE(once.isPlaying());
  // Until the audio thread has mixed the clip to its end, however long a loaded machine takes; the
  // limit only keeps a clip that never ends from hanging the suite.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  // The sleep lets the audio thread's real time pass, while the frames keep the app itself moving.
  while (once.isPlaying() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    frames(1);
  }
  EXPECT_FALSE(once.isPlaying());
  // Both clips are equally long, so the looped one has passed its own end too.
  EXPECT_TRUE(looped.isPlaying());
  looped.stop();
  EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(DeviceAudioTest, WithoutADeviceTheSilentFormIsChosen) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio& audio = addAudio(app(), AudioOutput::Device);
  // The driver is put back before the checks, so later tests in this process find it unchanged.
  // The pointer is tested rather than the saved string, which is empty for an unset variable as
  // well.
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_NE(dynamic_cast<SilentAudio*>(&audio), nullptr);
  EXPECT_TRUE(logged("Audio: no sound device ("));
}

}  // namespace
}  // namespace party
