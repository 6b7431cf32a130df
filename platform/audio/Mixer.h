#pragma once
#include <array>
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Handle.h"

namespace party {

struct VoiceSettings {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback rate, above 0
  bool loop = false;
};

// Plays clips on a fixed set of voices reached by generational handles, into interleaved
// stereo floats. Not thread-safe: the real output locks around every call, so the mixing
// thread never allocates or frees (finished voices keep their clip until collect()).
class Mixer {
 public:
  static constexpr int kVoices = 64;

  explicit Mixer(int outputRate);

  // A zero handle when every voice is busy.
  Handle start(ClipPtr clip, const VoiceSettings& settings);
  void set(Handle voice, const VoiceSettings& settings);
  void stop(Handle voice);
  bool playing(Handle voice) const;
  int playingCount() const;

  // Overwrites out with frames of stereo, advancing the voices.
  void mix(float* out, int frames);
  // Advances the voices without output: the clock of the silent form.
  void advance(double seconds);
  // Releases the clips of voices that have finished.
  void collect();

  int outputRate() const { return outputRate_; }
  // Muted, the voices go on at their pace and the output is silence.
  void setMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }

 private:
  struct Voice {
    ClipPtr clip;
    VoiceSettings settings;
    double position = 0.0;  // in clip frames
    std::uint32_t generation = 1;
    bool playing = false;
  };
  Voice* find(Handle voice);
  const Voice* find(Handle voice) const;
  static bool wrapOrEnd(Voice& v);
  void mixVoice(Voice& v, float* out, int frames) const;

  int outputRate_;
  bool muted_ = false;
  std::array<Voice, kVoices> voices_;
};

}  // namespace party
