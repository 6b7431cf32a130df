#include "game/match/Multiplayer.h"
#include "game/match/StreamChecks.h"

namespace party {

// The owner's phase follows the 30 values, for a player coming back to its seat; readers that
// know nothing of it stop after the 30.
void Multiplayer::OnStreamTick(StateStream& stream, const TickInfo& info) {
  if (stream.isWriting()) {
    encode(state_, stream);
    return stream.writeInt(static_cast<int>(phase()));
  }
  const MatchStateRead read = decode(stream, {Livello1.TipiLabirinti.size(), Livello8.Muro.size()}, state_);
  ownerClock_.taken(read);
  if (auto* checks = object().get<StreamChecks>())
    checks->refuse(info.sender, "a match value out of its range", read.refused);
  if (int p = 0; stream.readInt(p) && p >= 0 && p <= static_cast<int>(Phase::MatchEnd)) rejoin_.ownerPhase(p);
}

}  // namespace party
