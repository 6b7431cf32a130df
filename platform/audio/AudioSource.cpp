/*
 * Keeps the clip, the settings and a handle to at most one voice. Setters store the value first,
 * then apply() passes it to a voice already started; otherwise it waits for the next play().
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/app/App.h"
#include "platform/audio/Audio.h"
#include "platform/base/Check.h"
#include "platform/scene/SceneObject.h"

namespace party {

void AudioSource::setClip(ClipPtr clip) {
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  // NaN fails both of clamp's comparisons and would come through unchanged, so it becomes silence
  // first.
  settings_.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  apply();
}

void AudioSource::setLoop(bool loop) {
  settings_.loop = loop;
  apply();
}

void AudioSource::setPitch(float pitch) {
  check(std::isfinite(pitch) && pitch > 0.0f, "an audio source's pitch must be above 0");
  settings_.pitch = pitch;
  apply();
}

void AudioSource::apply() {
  if (voice_) app().get<Audio>().set(voice_, settings_);
}

void AudioSource::play() {
  if (!clip_) return;
  if (!isLive()) {
    scene().log("Audio source is not active, not played: " + object().name());
    return;
  }
  Audio& audio = app().get<Audio>();
  // Stopping first frees this source's own slot, so a restart finds a voice even when all the
  // others are busy.
  audio.stop(voice_);
  voice_ = audio.play(clip_, settings_);
  if (!voice_) scene().log("Audio: every voice is busy, not played: " + object().name());
}

void AudioSource::stop() {
  if (!voice_) return;
  app().get<Audio>().stop(voice_);
  voice_ = {};
}

bool AudioSource::isPlaying() const {
  return voice_ && app().get<Audio>().playing(voice_);
}

}  // namespace party
