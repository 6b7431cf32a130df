#pragma once
#include "platform/audio/Audio.h"

namespace party {

class App;

// Captured: silent, but what would have been heard is kept (headless runs that are listened to).
enum class AudioOutput { Device, Silent, Captured };

// Adds the App's audio service once, at start-up: the sound device when asked and available,
// otherwise the silent form (with a log line when the device could not be opened).
Audio& addAudio(App& app, AudioOutput output);

}  // namespace party
