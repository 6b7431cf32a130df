/*
 * Uses the same calls for both stream directions, so writer and reader go through the flags in one
 * order.
 */
#include "game/minigames/HolderStream.h"

namespace party {

void streamBool(StateStream& stream, bool& value) {
  if (stream.isWriting()) {
    stream.writeBool(value);
  } else {
    stream.readBool(value);
  }
}

void streamHolderFlags(StateStream& stream, std::array<bool, 4>& flags) {
  for (bool& flag : flags) streamBool(stream, flag);
}

}  // namespace party
