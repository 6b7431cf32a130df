#pragma once
#include "platform/audio/Audio.h"

namespace party {

// Audio for headless runs: nothing is heard, but voices start, change, stop, and end when a
// clip's time has passed on the frame clock, exactly as the device form's do.
class SilentAudio final : public Audio {
 public:
  static constexpr int kRate = 48000;

  // The voices' clock runs with the frame's animation stage.
  void animate(float dt) override;

 protected:
  Mixer& mixer() override { return mixer_; }

 private:
  Mixer mixer_{kRate};
};

}  // namespace party
