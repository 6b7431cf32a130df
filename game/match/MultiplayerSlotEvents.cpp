#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"

namespace party {

void Multiplayer::fellOff(int slot) {
  fallsSeen_[Slot(slot).index()] = true;
  if (matchOwner()) setOut(slot);
}

void Multiplayer::slotFalls(int slot) {
  if (matchOwner()) setOut(slot);
}

void Multiplayer::slotScores(int slot, int points) {
  if (matchOwner()) state_.PuntAttualiRound[Slot(slot)] += points;
}

void Multiplayer::slotTakesDrop(int slot, int price) {
  // Counted once, by the owner: a copy that also counted would drift on a lossy line.
  if (matchOwner()) state_.PuntAttualiRound[Slot(slot)] += price;
}

void Multiplayer::slotArrives(int slot) {
  if (!matchOwner()) return;
  setOut(slot);
  state_.PuntAttualiRound[Slot(slot)] = roundHalfEven(state_.TempoLivello);
}

void Multiplayer::slotLeaves(int slot) {
  if (matchOwner()) setOut(slot);
}

}  // namespace party
