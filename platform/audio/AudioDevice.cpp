#include "platform/audio/AudioDevice.h"

namespace party {

Result<AudioDevice> AudioDevice::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Failure{SDL_GetError()};
  auto mixer = std::make_unique<Mixer>(kRate);
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBufferFrames;
  want.callback = &AudioDevice::callback;
  want.userdata = mixer.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer's rate holds.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    Failure failure{SDL_GetError()};
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return failure;
  }
  SDL_PauseAudioDevice(id, 0);
  return AudioDevice(id, std::move(mixer));
}

AudioDevice::AudioDevice(AudioDevice&& other) noexcept : id_(other.id_), mixer_(std::move(other.mixer_)) {
  other.id_ = 0;
}

AudioDevice::~AudioDevice() {
  if (id_ == 0) return;
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// On SDL's audio thread: touches the mixer only, never the scene.
void AudioDevice::callback(void* mixer, Uint8* stream, int bytes) {
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace party
