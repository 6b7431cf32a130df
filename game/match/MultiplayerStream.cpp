#include "game/match/Multiplayer.h"

namespace party {

namespace {

// The 30 values of the match state, in their order on the wire.
template <class Io>
void matchState(Multiplayer& m, Io& io) {
  io.f(m.TempoSelLivello) && io.i(m.LivelloSel) && io.f(m.TempoLivello) &&
      io.i(m.PuntAttualiRound[0]) && io.i(m.PuntAttualiRound[1]) && io.i(m.PuntAttualiRound[2]) &&
      io.i(m.PuntAttualiRound[3]) && io.i(m.Round.PuntTotali[0]) && io.i(m.Round.PuntTotali[1]) &&
      io.i(m.Round.PuntTotali[2]) && io.i(m.Round.PuntTotali[3]) && io.f(m.Round.PuntTotaliAnim[0]) &&
      io.f(m.Round.PuntTotaliAnim[1]) && io.f(m.Round.PuntTotaliAnim[2]) && io.f(m.Round.PuntTotaliAnim[3]) &&
      io.i(m.Round.PuntRound[0]) && io.i(m.Round.PuntRound[1]) && io.i(m.Round.PuntRound[2]) &&
      io.i(m.Round.PuntRound[3]) && io.i(m.LvRound1) && io.i(m.LvRound2) && io.i(m.LvRound3) &&
      io.b(m.Caduto1) && io.b(m.Caduto2) && io.b(m.Caduto3) && io.b(m.Caduto4) &&
      io.i(m.Livello1.LabRandom) && io.i(m.Livello4.PgBomba) && io.f(m.Livello8.TempoSpawnOggetto) &&
      io.i(m.Livello8.MuroRandom);
}

struct Writer {
  StateStream& s;
  bool f(float& v) { return s.writeFloat(v), true; }
  bool i(int& v) { return s.writeInt(v), true; }
  bool b(bool& v) { return s.writeBool(v), true; }
};

// Stops at the first value of another type; the values before it stay.
struct Reader {
  StateStream& s;
  bool f(float& v) { return s.readFloat(v); }
  bool i(int& v) {
    std::int32_t x = 0;
    if (!s.readInt(x)) return false;
    v = x;
    return true;
  }
  bool b(bool& v) { return s.readBool(v); }
};

}  // namespace

void Multiplayer::OnStreamTick(StateStream& stream, const TickInfo&) {
  if (stream.isWriting()) {
    Writer w{stream};
    matchState(*this, w);
  } else {
    Reader r{stream};
    matchState(*this, r);
  }
}

}  // namespace party
