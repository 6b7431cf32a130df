#include "game/match/Multiplayer.h"
#include "game/match/StreamChecks.h"

namespace party {

void Multiplayer::OnStreamTick(StateStream& stream, const TickInfo& info) {
  if (stream.isWriting()) return encode(state_, stream);
  const MatchStateRead read = decode(stream, {Livello1.TipiLabirinti.size(), Livello8.Muro.size()}, state_);
  ownerClock_.taken(read);
  if (auto* checks = object().get<StreamChecks>())
    checks->refuse(info.sender, "a match value out of its range", read.refused);
}

}  // namespace party
