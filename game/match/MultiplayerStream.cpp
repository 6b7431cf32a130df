#include "game/match/Multiplayer.h"

namespace party {

void Multiplayer::OnStreamTick(StateStream& stream, const TickInfo&) {
  if (stream.isWriting()) return encode(state_, stream);
  decode(stream, {Livello1.TipiLabirinti.size(), Livello8.Muro.size()}, state_);
}

}  // namespace party
