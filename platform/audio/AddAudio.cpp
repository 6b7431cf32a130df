/*
 * Picks one audio form and registers it with the App under the Audio type, so the caller gets the
 * same interface whichever form runs.
 */
#include "platform/audio/AddAudio.h"

#include "platform/app/App.h"
#include "platform/audio/CapturedAudio.h"
#include "platform/audio/SdlAudio.h"
#include "platform/audio/SilentAudio.h"

namespace party {

Audio& addAudio(App& app, AudioOutput output) {
  if (output == AudioOutput::Captured) return app.add<Audio, CapturedAudio>();
  if (output == AudioOutput::Device) {
    Result<AudioDevice> opened = AudioDevice::open();
    if (opened) return app.add<Audio, SdlAudio>(std::move(opened).value());
    app.log().write("Audio: no sound device (" + opened.error() + "), playing silently");
  }
  // Reached for Silent, and for Device when opening failed.
  return app.add<Audio, SilentAudio>();
}

}  // namespace party
