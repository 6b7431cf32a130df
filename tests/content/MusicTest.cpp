/*
 * Measures the generated level songs as sound and checks that a real client has its music wired
 * up. Loudness is sampled in 50 ms windows, and correlating two such curves tells whether two
 * songs share a rhythm. The second test builds a client and looks at the looping source, its fade,
 * the songs and the cues.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/art/Music.h"
#include "content/client/GameClient.h"
#include "game/match/AttenuazioneMusica.h"
#include "game/match/Multiplayer.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// A twentieth of a second in samples: at a rate of 44100 that is 2205.
std::size_t window(const AudioClip& c) {
  return static_cast<std::size_t>(c.sampleRate() / 20);
}

// The caller must leave a whole window of samples after from, as nothing here checks the end.
float rms(const AudioClip& c, std::size_t from) {
  float sum = 0.0f;
  for (std::size_t i = from; i < from + window(c); ++i) sum += c.samples()[i] * c.samples()[i];
  return std::sqrt(sum / static_cast<float>(window(c)));
}

// Loudness every 50 ms over the first four seconds: the rhythm a listener hears.
std::vector<float> loudness(const AudioClip& c) {
  std::vector<float> out;
  // Eighty windows of 50 ms make the four seconds. A shorter clip ends the loop earlier, and an
  // incomplete last window is dropped.
  for (std::size_t from = 0; from + window(c) <= std::min(c.frames(), window(c) * 80); from += window(c))
    out.push_back(rms(c, from));
  return out;
}

// Pearson correlation over the shorter length. Subtracting the means and dividing by the spread
// removes overall volume, so the same rhythm played more quietly still gives 1. Both curves must
// vary, or the divisor is zero.
float correlation(const std::vector<float>& a, const std::vector<float>& b) {
  const std::size_t n = std::min(a.size(), b.size());
  float ma = 0, mb = 0;
  for (std::size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
  ma /= static_cast<float>(n), mb /= static_cast<float>(n);
  float ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

TEST(Music, NineLoopsEachWithItsOwnLengthAndRhythm) {
  const std::vector<ClipPtr> songs = content::levelSongs();
  ASSERT_EQ(songs.size(), 9u);
  for (std::size_t i = 0; i < songs.size(); ++i) {
    SCOPED_TRACE(i);
    const AudioClip& s = *songs[i];
    EXPECT_GT(s.seconds(), 4.0);
    EXPECT_LT(s.seconds(), 12.0);
    float peak = 0.0f;
    for (float v : s.samples()) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.2f) << "audible";
    EXPECT_LE(peak, 1.0f);
    // Sound right at the seam, so the loop does not stutter into silence.
    EXPECT_GT(rms(s, 0) + rms(s, s.frames() - window(s)), 0.01f);
    // Starting after i compares each pair once and never a song with itself.
    for (std::size_t j = i + 1; j < songs.size(); ++j) {
      SCOPED_TRACE(j);
      EXPECT_GT(std::abs(s.seconds() - songs[j]->seconds()), 0.1) << "a tempo of its own";
      EXPECT_LT(correlation(loudness(s), loudness(*songs[j])), 0.8f) << "a rhythm of its own";
    }
  }
}

TEST(Music, TheSceneHasTheLoopingSourceItsFadeTheSongsAndTheTwoCues) {
  // Declared before the client, so the directory is destroyed after it.
  test::TempDir dir;
  content::GameClientOptions o;
  o.app = test::testOptions(dir.path());
  content::GameClient c = content::makeGameClient(std::move(o));
  const Multiplayer::Suoni& audio = c.match->interface().Audio;
  ASSERT_TRUE(audio.GestioneMusica);
  const auto* source = audio.GestioneMusica->get<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->loop());
  const auto* fade = audio.GestioneMusica->get<AttenuazioneMusica>();
  ASSERT_NE(fade, nullptr);
  EXPECT_GT(fade->DiminuzioneVolume, 0.0f);
  EXPECT_EQ(audio.Canzoni.size(), 9u);
  ASSERT_GE(audio.EffettiSonori.size(), 2u);
  EXPECT_LT(audio.EffettiSonori[0]->clip()->seconds(), 0.2) << "a short tick";
  EXPECT_GT(audio.EffettiSonori[1]->clip()->seconds(), audio.EffettiSonori[0]->clip()->seconds());
}

}  // namespace
}  // namespace party
