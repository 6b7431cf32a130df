/*
 * Counts the slots from 1 to 4 that have an avatar not yet out.
 */
#include "content/DropLevels.h"

#include "game/match/Multiplayer.h"

namespace party::content {

int playersStanding(const Multiplayer& m) {
  int in = 0;
  for (int slot = 1; slot <= 4; ++slot)
    if (m.avatarOf(slot) && !m.isOut(slot)) ++in;
  return in;
}

}  // namespace party::content
