/*
 * Mixes a fixed array of voices into stereo, each voice reading its clip at a fractional position.
 * start() claims a free voice and hands out a handle, which the other calls resolve through
 * find(). Voices move on through mix() or advance(), and both leave it to wrapOrEnd() to loop or
 * finish them. A finished voice holds its clip until collect() or until start() reuses it.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Check.h"

namespace party {

Mixer::Mixer(int outputRate) : outputRate_(outputRate) {
  check(outputRate > 0, "a mixer needs a positive rate");
}

Handle Mixer::start(ClipPtr clip, const VoiceSettings& settings) {
  check(clip != nullptr, "a voice needs a clip");
  check(settings.pitch > 0.0f, "a voice's pitch must be above 0");
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (v.playing) continue;
    // A new generation makes handles from the voice's earlier use stale.
    ++v.generation;
    // After the counter overflows, 0 is skipped, so a live voice never carries the generation of a
    // zero handle.
    if (v.generation == 0) v.generation = 1;
    v.clip = std::move(clip);
    v.settings = settings;
    v.position = 0.0;
    v.playing = true;
    // Index starts at one so that a zero handle means no voice.
    return {static_cast<std::uint32_t>(i + 1), v.generation};
  }
  return {};
}

Mixer::Voice* Mixer::find(Handle voice) {
  return const_cast<Voice*>(static_cast<const Mixer*>(this)->find(voice));
}

const Mixer::Voice* Mixer::find(Handle voice) const {
  if (voice.index == 0 || voice.index > voices_.size()) return nullptr;
  const Voice& v = voices_[voice.index - 1];
  // The playing test makes a handle stop resolving as soon as its voice ends, even before reuse.
  return v.generation == voice.generation && v.playing ? &v : nullptr;
}

void Mixer::set(Handle voice, const VoiceSettings& settings) {
  check(settings.pitch > 0.0f, "a voice's pitch must be above 0");
  if (Voice* v = find(voice)) v->settings = settings;
}

void Mixer::stop(Handle voice) {
  if (Voice* v = find(voice)) v->playing = false;
}

bool Mixer::playing(Handle voice) const {
  return find(voice) != nullptr;
}

int Mixer::playingCount() const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

// True while the voice still plays after its position passed the clip's end.
bool Mixer::wrapOrEnd(Voice& v) {
  const auto length = static_cast<double>(v.clip->frames());
  if (v.position < length) return true;
  // An empty clip ends even when looping, as fmod by zero gives no valid position.
  if (v.settings.loop && length > 0.0) {
    // Keeps the overshoot: position 250.5 in a 100-frame clip becomes 50.5.
    v.position = std::fmod(v.position, length);
    return true;
  }
  v.playing = false;
  return false;
}

void Mixer::mixVoice(Voice& v, float* out, int frames) const {
  const AudioClip& clip = *v.clip;
  const std::size_t length = clip.frames();
  // Clip frames per output frame: a 24000 Hz clip at pitch 1 into 48000 Hz output steps by 0.5.
  const double step = static_cast<double>(v.settings.pitch) * clip.sampleRate() / outputRate_;
  const float gain = v.settings.volume;
  for (int i = 0; i < frames; ++i) {
    if (!wrapOrEnd(v)) return;
    const auto at = static_cast<std::size_t>(v.position);
    const auto frac = static_cast<float>(v.position - static_cast<double>(at));
    // The last frame blends towards the first when looping, otherwise towards itself, so no read
    // passes the end.
    const std::size_t next = at + 1 < length ? at + 1 : (v.settings.loop ? 0 : at);
    for (int c = 0; c < 2; ++c) {
      const float a = clip.sample(at, c);
      const float b = clip.sample(next, c);
      out[2 * i + c] += gain * (a + (b - a) * frac);
    }
    v.position += step;
  }
  // Ends a voice that finished exactly with this block, so playing() is right before the next mix.
  wrapOrEnd(v);
}

void Mixer::mix(float* out, int frames) {
  float* const end = out + 2 * static_cast<std::ptrdiff_t>(frames);
  std::fill(out, end, 0.0f);
  for (Voice& v : voices_)
    if (v.playing) mixVoice(v, out, frames);
  const float gain = muted_ ? 0.0f : 1.0f;
  // Clamping comes after all voices are summed.
  std::transform(out, end, out, [gain](float s) { return gain * std::clamp(s, -1.0f, 1.0f); });
}

void Mixer::advance(double seconds) {
  for (Voice& v : voices_) {
    if (!v.playing) continue;
    v.position += seconds * v.settings.pitch * v.clip->sampleRate();
    wrapOrEnd(v);
  }
}

void Mixer::collect() {
  for (Voice& v : voices_)
    if (!v.playing) v.clip.reset();
}

}  // namespace party
