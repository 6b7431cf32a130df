#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/audio/Mixer.h"
#include "platform/base/Result.h"

namespace party {

// An open SDL sound device whose callback thread runs a mixer. Movable: the mixer stays where
// the callback can find it.
class AudioDevice {
 public:
  static constexpr int kRate = 48000;
  static constexpr int kBufferFrames = 1024;

  // The device, or why there is none.
  static Result<AudioDevice> open();

  AudioDevice(AudioDevice&& other) noexcept;
  AudioDevice& operator=(AudioDevice&&) = delete;
  AudioDevice(const AudioDevice&) = delete;
  ~AudioDevice();

  Mixer& mixer() { return *mixer_; }
  // Keeps the callback out while the main thread changes voices.
  void lock() const { SDL_LockAudioDevice(id_); }
  void unlock() const { SDL_UnlockAudioDevice(id_); }

 private:
  AudioDevice(SDL_AudioDeviceID id, std::unique_ptr<Mixer> mixer) : id_(id), mixer_(std::move(mixer)) {}
  static void callback(void* mixer, Uint8* stream, int bytes);

  SDL_AudioDeviceID id_ = 0;
  std::unique_ptr<Mixer> mixer_;
};

}  // namespace party
