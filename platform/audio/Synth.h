#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace party {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Gain over a sound's life: up in attack, down to sustain in decay, to silence in release
// (the last seconds of the sound). Seconds, and a 0..1 level.
struct Envelope {
  float attack = 0.01f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

struct Tone {
  Wave wave = Wave::Sine;
  float frequency = 440.0f;   // Hz; unused by noise
  float endFrequency = 0.0f;  // slides to this by the end when above 0
  float seconds = 0.2f;       // the whole sound, release included
  float volume = 0.5f;
  Envelope envelope{};
};

// One note of a sequence: a key (69 is the A of 440 Hz, 12 keys an octave) or a rest.
struct Note {
  static constexpr int kRest = -1;
  int key = kRest;
  float beats = 1.0f;
};

// Renders sound effects and music into mono clips, deterministically: the noise comes from the
// synth's own seeded generator.
class Synth {
 public:
  explicit Synth(int sampleRate = 22050, std::uint32_t seed = 1);

  static float keyFrequency(int key);

  AudioClip tone(std::string name, const Tone& tone);
  // Each note is the voice tone at the note's key, lasting its beats (a slide in the voice keeps
  // its ratio); rests are silent. The clip's length is exactly the sum of the beats, so it loops without drift.
  AudioClip sequence(std::string name, std::span<const Note> notes, float beatsPerMinute, const Tone& voice);
  // Tracks summed sample by sample (held to -1..1), as long as the longest.
  AudioClip layer(std::string name, std::span<const AudioClip> tracks) const;

  int sampleRate() const { return sampleRate_; }

 private:
  void render(const Tone& tone, float* out, std::size_t count);
  float oscillate(Wave wave, double phase);
  float envelopeGain(const Envelope& e, float t, float total) const;

  int sampleRate_;
  std::uint32_t noise_;
};

}  // namespace party
