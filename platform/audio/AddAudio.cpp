#include "platform/audio/AddAudio.h"

#include "platform/app/App.h"
#include "platform/audio/SdlAudio.h"
#include "platform/audio/SilentAudio.h"

namespace party {

Audio& addAudio(App& app, AudioOutput output) {
  if (output == AudioOutput::Device) {
    auto opened = AudioDevice::open();
    if (auto* device = std::get_if<AudioDevice>(&opened)) return app.add<Audio, SdlAudio>(std::move(*device));
    app.log().write("Audio: no sound device (" + std::get<std::string>(opened) + "), playing silently");
  }
  return app.add<Audio, SilentAudio>();
}

}  // namespace party
