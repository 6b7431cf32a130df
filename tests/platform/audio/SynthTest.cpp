/*
 * Renders short clips with Synth and checks them by measurement: pitch by counting upward zero
 * crossings, level by the largest absolute sample. Most clips are made at 22050 Hz, so the
 * expected counts follow from frequency times duration. Every test builds its own Synth, which
 * matters because the noise generator keeps state from one tone to the next. The layer test drops
 * to a rate of 100 and three hand-written samples, so that the sums can be read off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Synth.h"

namespace party {
namespace {

constexpr int kRate = 22050;

// Gives one count per cycle. A sample of exactly zero belongs to the lower side, so a wave that
// starts at zero has its first cycle counted and a zero between cycles is not counted twice. The
// range is half open, and to must not exceed the size of s.
int risingCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (s[i - 1] <= 0.0f && s[i] > 0.0f) ++n;
  return n;
}

float peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

TEST(Synth, WavesHaveTheirFrequencyLengthAndLevel) {
  Synth synth(kRate);
  for (const Wave w : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
    const AudioClip c =
        synth.tone("t", {.wave = w,
                         .frequency = 441.0f,
                         .seconds = 0.5f,
                         .volume = 0.8f,
                         .envelope = {.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f}});
    ASSERT_EQ(c.frames(), 11025u);
    // 441 Hz for half a second is 220.5 cycles, so the count may differ by one with the point in
    // the cycle where a wave starts.
    EXPECT_NEAR(risingCrossings(c.samples(), 0, c.frames()), 220, 1) << static_cast<int>(w);
    EXPECT_NEAR(peak(c.samples()), 0.8f, 0.01f) << static_cast<int>(w);
  }
}

TEST(Synth, EnvelopeRisesAndFadesToSilence) {
  Synth synth(kRate);
  const AudioClip c = synth.tone("t", {.wave = Wave::Square,
                                       .frequency = 200.0f,
                                       .seconds = 0.3f,
                                       .volume = 1.0f,
                                       .envelope = {.attack = 0.1f, .decay = 0.05f, .sustain = 0.5f, .release = 0.1f}});
  // A square wave at volume 1 has samples of plus or minus the envelope level, so a single
  // absolute sample reads the envelope directly.
  const auto& s = c.samples();
  EXPECT_NEAR(std::abs(s[kRate / 20]), 0.5f, 0.01f) << "halfway up the attack";
  // Sample 2205 + 551 = 2756 lies at 0.125 s, which is 0.025 s into a decay of 0.05 s from 1.0 to
  // 0.5, hence 0.75.
  EXPECT_NEAR(std::abs(s[kRate / 10 + kRate / 40]), 0.75f, 0.01f) << "halfway down the decay";
  // Sample 3675 lies at about 0.167 s, after the decay ends at 0.15 s and before the release
  // starts at 0.2 s.
  EXPECT_NEAR(std::abs(s[kRate / 6]), 0.5f, 0.01f) << "sustain";
  EXPECT_LT(std::abs(s.back()), 0.01f);
}

TEST(Synth, SlideRaisesThePitchAcrossTheTone) {
  Synth synth(kRate);
  const AudioClip c = synth.tone("t", {.frequency = 200.0f, .endFrequency = 800.0f, .seconds = 1.0f});
  // The pitch passes 500 Hz at the midpoint, so half a second at a mean of 350 Hz gives 175 cycles
  // and the other half at 650 Hz gives 325.
  const std::size_t half = c.frames() / 2;
  // Mean frequency over the first half is 350 Hz, over the second 650 Hz.
  EXPECT_NEAR(risingCrossings(c.samples(), 0, half), 175, 2);
  EXPECT_NEAR(risingCrossings(c.samples(), half, c.frames()), 325, 2);
}

TEST(Synth, NoiseIsBoundedAndRepeatsPerSeed) {
  const Tone burst{.wave = Wave::Noise, .seconds = 0.1f, .volume = 0.6f};
  Synth a(kRate, 7), b(kRate, 7), c(kRate, 8);
  const AudioClip first = a.tone("n", burst);
  // Equal seeds agree only when the same number of bursts has been drawn, so this compares the
  // first burst of a with the first of b.
  EXPECT_EQ(first.samples(), b.tone("n", burst).samples());
  EXPECT_NE(first.samples(), c.tone("n", burst).samples());
  EXPECT_NE(first.samples(), a.tone("n", burst).samples()) << "the generator moves on";
  EXPECT_LE(peak(first.samples()), 0.6f);
  // The lower bound keeps a silent clip from passing.
  EXPECT_GT(peak(first.samples()), 0.3f);
}

TEST(Synth, SequenceLastsItsBeatsWithRestsSilentAndKeysInTune) {
  EXPECT_FLOAT_EQ(Synth::keyFrequency(69), 440.0f);
  EXPECT_NEAR(Synth::keyFrequency(81), 880.0f, 1e-3f);
  // Twelve keys double the frequency, so key 60, nine below 69, is 440 * 2^(-9/12) = 261.626 Hz.
  EXPECT_NEAR(Synth::keyFrequency(60), 261.626f, 1e-2f);

  Synth synth(kRate);
  const std::vector<Note> notes{{69, 1.0f}, {Note::kRest, 0.5f}, {81, 1.0f}, {Note::kRest, 1.0f / 3}};
  const Tone voice{
      .seconds = 0.0f, .volume = 0.5f, .envelope = {.attack = 0.0f, .decay = 0.0f, .sustain = 1.0f, .release = 0.0f}};
  const AudioClip c = synth.sequence("loop", notes, 140.0f, voice);
  // One beat is 60 * 22050 / 140 = 9450 frames, and the 2.8333 beats of the sequence make 26775.
  const double beat = 60.0 * kRate / 140.0;
  EXPECT_EQ(c.frames(), static_cast<std::size_t>(std::llround((1.0 + 0.5 + 1.0 + 1.0 / 3) * beat)));
  const auto& s = c.samples();
  const auto at = [&](double b) { return static_cast<std::size_t>(std::llround(b * beat)); };
  EXPECT_NEAR(risingCrossings(s, 0, at(1.0)), 440.0 * 60 / 140, 1);
  // The range is copied into a vector for peak. The comparison with zero is exact because a rest
  // must hold no trace of the note before it.
  EXPECT_EQ(peak({s.begin() + static_cast<long>(at(1.0)), s.begin() + static_cast<long>(at(1.5))}), 0.0f);
  EXPECT_NEAR(risingCrossings(s, at(1.5), at(2.5)), 880.0 * 60 / 140, 1);
}

TEST(Synth, LayerSumsTracksToTheLongest) {
  Synth synth(100);
  const std::vector<AudioClip> tracks{AudioClip("a", {0.5f, 0.5f, 0.5f}, 100), AudioClip("b", {0.25f, 0.75f}, 100)};
  const AudioClip mixed = synth.layer("m", tracks);
  // The second sample sums to 0.5 + 0.75 = 1.25 and is held at 1.0. The third has no partner in
  // the shorter track and passes through unchanged.
  EXPECT_EQ(mixed.samples(), (std::vector<float>{0.75f, 1.0f, 0.5f}));
}

}  // namespace
}  // namespace party
