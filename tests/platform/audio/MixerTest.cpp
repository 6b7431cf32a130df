/*
 * Feeds small synthetic clips to a Mixer and checks the samples and voice states that come out,
 * without any device or thread. Time moves only when a test calls mix or advance, so each ending
 * can be placed to the frame. Voices are reached through the handles start returns, and the later
 * tests check what happens when a handle is stale or the pool is full.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Mixer.h"

namespace party {
namespace {

// At 1000 frames a second one frame is one millisecond.
constexpr int kRate = 1000;

ClipPtr constant(float value, std::size_t frames, int rate = kRate) {
  return std::make_shared<AudioClip>("c", std::vector<float>(frames, value), rate);
}

// Sample i has the value i/100, so an output sample tells the position it was read from: 0.5 means
// frame 50.
ClipPtr ramp(std::size_t frames) {
  std::vector<float> s(frames);
  for (std::size_t i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / 100.0f;
  return std::make_shared<AudioClip>("ramp", std::move(s), kRate);
}

// The output is interleaved stereo: frame f has its left sample at 2f and its right at 2f + 1. The
// buffer starts at 99, far outside full scale, so a sample the mixer failed to write stands out.
std::vector<float> mix(Mixer& m, int frames) {
  std::vector<float> out(static_cast<std::size_t>(2 * frames), 99.0f);
  m.mix(out.data(), frames);
  return out;
}

TEST(Mixer, VoicesAreScaledSummedAndHeldToFullScale) {
  Mixer m(kRate);
  m.start(constant(0.5f, 100), {.volume = 0.5f});
  EXPECT_FLOAT_EQ(mix(m, 4)[3], 0.25f);
  m.start(constant(0.5f, 100), {.volume = 1.0f});
  const auto both = mix(m, 4);
  EXPECT_FLOAT_EQ(both[0], 0.75f);
  EXPECT_FLOAT_EQ(both[1], 0.75f) << "mono goes to both sides";
  // The sum would be 0.25 + 0.5 + 0.9 = 1.65, which is held to 1.
  m.start(constant(0.9f, 100), {});
  EXPECT_FLOAT_EQ(mix(m, 4)[0], 1.0f);
}

TEST(Mixer, MutedItIsSilentWhileTheVoicesGoOnAtTheirPace) {
  Mixer m(kRate);
  const Handle v = m.start(ramp(100), {});
  m.setMuted(true);
  EXPECT_EQ(mix(m, 50), std::vector<float>(100, 0.0f));
  EXPECT_TRUE(m.playing(v));
  m.setMuted(false);
  EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.5f) << "where it would have been";
  // 50 + 1 + 60 frames is past the ramp's 100, so the voice has ended.
  mix(m, 60);
  EXPECT_FALSE(m.playing(v));
}

TEST(Mixer, StereoClipKeepsItsSides) {
  Mixer m(kRate);
  // Four samples in two channels make two frames.
  m.start(std::make_shared<AudioClip>("s", std::vector<float>{0.1f, -0.2f, 0.1f, -0.2f}, kRate, 2), {});
  const auto out = mix(m, 2);
  EXPECT_FLOAT_EQ(out[0], 0.1f);
  EXPECT_FLOAT_EQ(out[1], -0.2f);
}

TEST(Mixer, ClipEndsOrLoopsAndPitchAndRateSetItsLength) {
  struct Case {
    int clipRate;
    float pitch;
    int playingFrames;  // output frames until the voice ends
  };
  // The length in output frames is 100 * kRate / (clipRate * pitch); at half the rate and pitch 1
  // that is 100 * 1000 / 500 = 200.
  for (const Case c :
       {Case{kRate, 1.0f, 100}, Case{kRate, 2.0f, 50}, Case{kRate / 2, 1.0f, 200}, Case{kRate, 0.5f, 200}}) {
    Mixer m(kRate);
    const Handle v = m.start(constant(0.5f, 100, c.clipRate), {.pitch = c.pitch});
    mix(m, c.playingFrames - 1);
    EXPECT_TRUE(m.playing(v)) << "rate " << c.clipRate << " pitch " << c.pitch;
    // These two frames straddle the end: last[0] is the left side of the clip's final frame and
    // last[2] that of the first frame after it.
    const auto last = mix(m, 2);
    EXPECT_FALSE(m.playing(v)) << "rate " << c.clipRate << " pitch " << c.pitch;
    EXPECT_FLOAT_EQ(last[0], 0.5f);
    EXPECT_FLOAT_EQ(last[2], 0.0f) << "silence after the end";
  }
  Mixer m(kRate);
  const Handle looped = m.start(ramp(100), {.loop = true});
  mix(m, 250);
  EXPECT_TRUE(m.playing(looped));
  EXPECT_NEAR(mix(m, 1)[0], 0.5f, 1e-5f) << "250 frames into a 100-frame loop is frame 50";
}

TEST(Mixer, PitchInterpolatesBetweenFrames) {
  Mixer m(kRate);
  m.start(ramp(100), {.pitch = 0.5f});
  // At half pitch the read positions are 0, 0.5 and 1. Position 0.5 lies between samples 0 and
  // 0.01, giving 0.005.
  const auto out = mix(m, 3);
  EXPECT_NEAR(out[2], 0.005f, 1e-6f);
  EXPECT_NEAR(out[4], 0.01f, 1e-6f);
}

TEST(Mixer, StaleHandlesReachNothing) {
  Mixer m(kRate);
  const Handle old = m.start(constant(0.5f, 100), {});
  m.stop(old);
  const Handle fresh = m.start(constant(0.5f, 100), {});
  EXPECT_EQ(fresh.index, old.index) << "the slot is reused";
  EXPECT_FALSE(m.playing(old));
  // Both calls must do nothing: if the index alone decided, they would stop or silence the fresh
  // voice in the same slot.
  m.stop(old);
  m.set(old, {.volume = 0.0f});
  EXPECT_TRUE(m.playing(fresh));
  EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.5f);
  EXPECT_FALSE(m.playing(Handle{}));
}

TEST(Mixer, FullPoolRefusesAndAdvanceEndsVoicesOnTime) {
  Mixer m(kRate);
  for (int i = 0; i < Mixer::kVoices; ++i) EXPECT_TRUE(m.start(constant(0.1f, 500), {}));
  // A full pool returns a handle that tests false and leaves the playing voices alone.
  EXPECT_FALSE(m.start(constant(0.1f, 500), {}));
  EXPECT_EQ(m.playingCount(), Mixer::kVoices);
  // The clips last 500 frames, or 0.5 s. The first step stops a millisecond short, and the second
  // brings the total to 0.501 s.
  m.advance(0.499);
  EXPECT_EQ(m.playingCount(), Mixer::kVoices);
  m.advance(0.002);
  EXPECT_EQ(m.playingCount(), 0);
  // After collect the pool takes new voices again.
  m.collect();
  EXPECT_TRUE(m.start(constant(0.1f, 500), {}));
}

}  // namespace
}  // namespace party
