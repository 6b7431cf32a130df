#pragma once
#include "platform/app/Service.h"
#include "platform/audio/Mixer.h"

namespace party {

// The audio service: voices started from clips and reached through handles. Two forms share
// this interface, chosen once at start-up (addAudio): the sound device, and a silent one that
// keeps the same state on the frame clock.
class Audio : public Service {
 public:
  // A zero handle when every voice is busy.
  Handle play(ClipPtr clip, const VoiceSettings& settings);
  void set(Handle voice, const VoiceSettings& settings);
  void stop(Handle voice);
  bool playing(Handle voice) const;
  int playingCount() const;
  // While the window is out of sight.
  void setMuted(bool muted);
  bool muted() const;

 protected:
  virtual Mixer& mixer() = 0;
  const Mixer& mixer() const { return const_cast<Audio*>(this)->mixer(); }
  // The device form mixes on its own thread and excludes it around every change.
  virtual void lock() const {}
  virtual void unlock() const {}

 private:
  class Locked;
};

}  // namespace party
