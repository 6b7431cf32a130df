/*
 * Drops finished voices' clips at each render, under the device lock.
 */
#include "platform/audio/SdlAudio.h"

namespace party {

void SdlAudio::render() {
  lock();
  mixer().collect();
  unlock();
}

}  // namespace party
