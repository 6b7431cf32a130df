#pragma once
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"

namespace party {

// Audio heard through the sound device; the mixing runs on SDL's audio thread.
class SdlAudio final : public Audio {
 public:
  explicit SdlAudio(AudioDevice device) : device_(std::move(device)) {}

  // Frees finished voices' clips here, on the App's thread.
  void render() override;

 protected:
  Mixer& mixer() override { return device_.mixer(); }
  void lock() const override { device_.lock(); }
  void unlock() const override { device_.unlock(); }

 private:
  AudioDevice device_;
};

}  // namespace party
