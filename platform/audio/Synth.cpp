/*
 * Computes samples from a waveform, an envelope and a pitch that may slide. tone() and sequence()
 * size a buffer and have render() fill it, while layer() adds up finished clips. The noise state
 * carries over from one sound to the next, so a noise clip depends on the noise rendered before
 * it.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/Check.h"

namespace party {

// A zero seed is replaced because xorshift would stay at zero forever.
Synth::Synth(int sampleRate, std::uint32_t seed) : sampleRate_(sampleRate), noise_(seed == 0 ? 1 : seed) {
  check(sampleRate > 0, "a synth needs a positive sample rate");
}

float Synth::keyFrequency(int key) {
  // Key 81 is 12 above 69, so it gives 880 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(key - 69) / 12.0f);
}

float Synth::oscillate(Wave wave, double phase) {
  const double f = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(2.0 * std::numbers::pi * f));
    case Wave::Square:
      return f < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle:
      return static_cast<float>(f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f);
    case Wave::Saw:
      return static_cast<float>(2.0 * f - 1.0);
    case Wave::Noise:
      // xorshift32: cheap, and the same sound on every run.
      noise_ ^= noise_ << 13;
      noise_ ^= noise_ >> 17;
      noise_ ^= noise_ << 5;
      return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
  }
  return 0.0f;
}

float Synth::envelopeGain(const Envelope& e, float t, float total) const {
  float gain = e.sustain;
  // With a zero attack or decay its branch is never taken, which also avoids dividing by zero.
  if (t < e.attack)
    gain = t / e.attack;
  else if (t < e.attack + e.decay)
    gain = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
  const float left = total - t;
  // Release scales whatever gain is due, so short sounds still fade. With the default envelope and
  // a total of 0.04 s, t = 0.03 gives 0.88 from the decay, times 0.01 / 0.05, about 0.176.
  if (e.release > 0.0f && left < e.release) gain *= std::max(left, 0.0f) / e.release;
  return gain;
}

void Synth::render(const Tone& tone, float* out, std::size_t count) {
  check(tone.frequency >= 0.0f, "a tone's frequency cannot be negative");
  const float total = static_cast<float>(count) / static_cast<float>(sampleRate_);
  const float end = tone.endFrequency > 0.0f ? tone.endFrequency : tone.frequency;
  double phase = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(sampleRate_);
    out[i] = tone.volume * envelopeGain(tone.envelope, t, total) * oscillate(tone.wave, phase);
    const float frequency = tone.frequency + (end - tone.frequency) * (total > 0.0f ? t / total : 0.0f);
    // Phase is accumulated rather than computed as frequency times t, so a slide changes pitch
    // without jumps in the wave.
    phase += frequency / static_cast<double>(sampleRate_);
  }
}

AudioClip Synth::tone(std::string name, const Tone& tone) {
  check(tone.seconds >= 0.0f, "a tone's length cannot be negative");
  std::vector<float> samples(static_cast<std::size_t>(std::lround(tone.seconds * static_cast<float>(sampleRate_))));
  render(tone, samples.data(), samples.size());
  return AudioClip(std::move(name), std::move(samples), sampleRate_);
}

AudioClip Synth::sequence(std::string name, std::span<const Note> notes, float beatsPerMinute, const Tone& voice) {
  check(beatsPerMinute > 0.0f, "a sequence needs a positive tempo");
  check(voice.endFrequency <= 0.0f || voice.frequency > 0.0f, "a sliding voice needs a start frequency");
  // At 22050 Hz and 120 beats per minute this is 11025 samples.
  const double samplesPerBeat = 60.0 * sampleRate_ / beatsPerMinute;
  double beat = 0.0;
  for (const Note& n : notes) {
    check(n.beats >= 0.0f, "a note cannot last less than nothing");
    beat += n.beats;
  }
  // Both loops add the beats in the same order, so the last note's end equals this size and no
  // note writes past it.
  std::vector<float> samples(static_cast<std::size_t>(std::llround(beat * samplesPerBeat)));
  beat = 0.0;
  for (const Note& n : notes) {
    // Note edges fall on the rounded beat positions, so the sum never drifts.
    const auto from = static_cast<std::size_t>(std::llround(beat * samplesPerBeat));
    beat += n.beats;
    const auto to = static_cast<std::size_t>(std::llround(beat * samplesPerBeat));
    // The beat has already moved on, so a rest leaves its span at zero.
    if (n.key == Note::kRest || to <= from) continue;
    Tone t = voice;
    t.frequency = keyFrequency(n.key);
    // A voice sliding from 440 to 880 Hz makes a 220 Hz note end at 440.
    if (voice.endFrequency > 0.0f) t.endFrequency = t.frequency * voice.endFrequency / voice.frequency;
    // The note's length comes from the sample count; the voice's own seconds are not used.
    render(t, samples.data() + from, to - from);
  }
  return AudioClip(std::move(name), std::move(samples), sampleRate_);
}

AudioClip Synth::layer(std::string name, std::span<const AudioClip> tracks) const {
  std::size_t length = 0;
  for (const AudioClip& t : tracks) {
    check(t.sampleRate() == sampleRate_ && t.channels() == 1, "layered tracks are mono at the synth's rate");
    length = std::max(length, t.frames());
  }
  std::vector<float> samples(length, 0.0f);
  for (const AudioClip& t : tracks)
    for (std::size_t i = 0; i < t.frames(); ++i) samples[i] += t.samples()[i];
  // Clamped only after all tracks are added, so the result doesn't depend on clipping between
  // tracks.
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
  return AudioClip(std::move(name), std::move(samples), sampleRate_);
}

}  // namespace party
