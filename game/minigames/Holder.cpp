/*
 * Scans the flags upward, so false, true, false, true gives 2.
 */
#include "game/minigames/Holder.h"

namespace party {

int holderSlot(const std::array<bool, 4>& flags) {
  for (int k = 0; k < 4; ++k)
    if (flags[static_cast<std::size_t>(k)]) return k + 1;
  return 0;
}

}  // namespace party
