#pragma once
#include "game/match/Slot.h"

namespace party {

// Who sits where in this client's room, under the game's names. Only the match controller changes
// it; others read it or adopt a whole set.
struct Seats {
  int NumGiocatoriStanza = 0;
  int NumGiocatore = 0;  // this client's slot, 0 before it is seated
  PerSlot<int> Pg;       // Pg1..Pg4: the player number seated in each slot, 0 for none
  PerSlot<bool> Bot;     // Bot2..Bot4; slot 1 is never a bot
  PerSlot<bool> Discon;
};

}  // namespace party
