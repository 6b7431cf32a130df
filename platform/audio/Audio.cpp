/*
 * Passes each voice call on to the mixer that the concrete form supplies, holding that form's lock
 * for the whole call.
 */
#include "platform/audio/Audio.h"

namespace party {

// Unlocks in its destructor, which runs after a return expression such as mixer().playing(voice)
// has been evaluated, so results are read under the lock too.
class Audio::Locked {
 public:
  explicit Locked(const Audio& audio) : audio_(audio) { audio_.lock(); }
  ~Locked() { audio_.unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  const Audio& audio_;
};

Handle Audio::play(ClipPtr clip, const VoiceSettings& settings) {
  Locked locked(*this);
  return mixer().start(std::move(clip), settings);
}

void Audio::set(Handle voice, const VoiceSettings& settings) {
  Locked locked(*this);
  mixer().set(voice, settings);
}

void Audio::stop(Handle voice) {
  Locked locked(*this);
  mixer().stop(voice);
}

bool Audio::playing(Handle voice) const {
  Locked locked(*this);
  return mixer().playing(voice);
}

int Audio::playingCount() const {
  Locked locked(*this);
  return mixer().playingCount();
}

void Audio::setMuted(bool muted) {
  Locked locked(*this);
  mixer().setMuted(muted);
}

bool Audio::muted() const {
  Locked locked(*this);
  return mixer().muted();
}

}  // namespace party
