#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/scene/Component.h"

namespace party {

// Plays one clip at a time through the App's audio service. The source keeps its settings
// whether or not it plays; a disabled or removed source stops.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(ClipPtr clip) : clip_(std::move(clip)) {}

  const ClipPtr& clip() const { return clip_; }
  // A new clip stops the old one; play() starts it.
  void setClip(ClipPtr clip);

  float volume() const { return settings_.volume; }
  // Held to 0..1.
  void setVolume(float volume);
  bool loop() const { return settings_.loop; }
  void setLoop(bool loop);
  float pitch() const { return settings_.pitch; }
  void setPitch(float pitch);

  // From the start of the clip, also when already playing. Without a clip, or on a source
  // that is not active, nothing plays (the latter is logged).
  void play();
  void stop();
  bool isPlaying() const;

  void OnDisable() override { stop(); }

 private:
  void apply();

  ClipPtr clip_;
  VoiceSettings settings_;
  Handle voice_;
};

}  // namespace party
