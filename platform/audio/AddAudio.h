#pragma once
#include "platform/audio/Audio.h"

namespace party {

class App;

enum class AudioOutput { Device, Silent };

// Adds the App's audio service once, at start-up: the sound device when asked and available,
// otherwise the silent form (with a log line when the device could not be opened).
Audio& addAudio(App& app, AudioOutput output);

}  // namespace party
