/*
 * Moves the voices by frame time and releases finished clips.
 */
#include "platform/audio/SilentAudio.h"

namespace party {

void SilentAudio::animate(float dt) {
  mixer_.advance(dt);
  mixer_.collect();
}

}  // namespace party
