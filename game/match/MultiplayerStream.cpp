#include "game/match/Multiplayer.h"

namespace party {

namespace {

// What a value of the stream can mean; anything else from a hostile or broken match owner is
// ignored and the last good value stays.
struct Range {
  double lo, hi;
  bool holds(double v) const { return v >= lo && v <= hi; }  // false for NaN
};
constexpr Range kAny{-1e300, 1e300};  // finite
constexpr Range kTimer{-3600, 3600};
constexpr Range kLevel{0, 8};
constexpr Range kRoundLevel{-1, 10};  // -1 not drawn, 10 cancelled
constexpr Range kSlotIndex{0, 3};     // slot - 1

// An index into a list this client holds; any when it holds none (nothing to pick from then).
Range indexInto(std::size_t size) {
  return size == 0 ? Range{0, 1e9} : Range{0, static_cast<double>(size) - 1};
}

bool isRoundLevel(int v) {
  return kRoundLevel.holds(v) && v != 9;
}

// The 30 values of the match state, in their order on the wire.
template <class Io>
void matchState(Multiplayer& m, Io& io) {
  const Range variant = indexInto(m.Livello1.TipiLabirinti.size());
  const Range wall = indexInto(m.Livello8.Muro.size());
  io.f(m.TempoSelLivello, kTimer) && io.i(m.LivelloSel, kLevel) && io.f(m.TempoLivello, kTimer) &&
      io.i(m.PuntAttualiRound[0], kAny) && io.i(m.PuntAttualiRound[1], kAny) && io.i(m.PuntAttualiRound[2], kAny) &&
      io.i(m.PuntAttualiRound[3], kAny) && io.i(m.Round.PuntTotali[0], kAny) && io.i(m.Round.PuntTotali[1], kAny) &&
      io.i(m.Round.PuntTotali[2], kAny) && io.i(m.Round.PuntTotali[3], kAny) &&
      io.f(m.Round.PuntTotaliAnim[0], kAny) && io.f(m.Round.PuntTotaliAnim[1], kAny) &&
      io.f(m.Round.PuntTotaliAnim[2], kAny) && io.f(m.Round.PuntTotaliAnim[3], kAny) &&
      io.i(m.Round.PuntRound[0], kAny) && io.i(m.Round.PuntRound[1], kAny) && io.i(m.Round.PuntRound[2], kAny) &&
      io.i(m.Round.PuntRound[3], kAny) && io.level(m.LvRound1) && io.level(m.LvRound2) && io.level(m.LvRound3) &&
      io.b(m.Caduto1) && io.b(m.Caduto2) && io.b(m.Caduto3) && io.b(m.Caduto4) &&
      io.i(m.Livello1.LabRandom, variant) && io.i(m.Livello4.PgBomba, kSlotIndex) &&
      io.f(m.Livello8.TempoSpawnOggetto, kTimer) && io.i(m.Livello8.MuroRandom, wall);
}

struct Writer {
  StateStream& s;
  bool f(float& v, Range) { return s.writeFloat(v), true; }
  bool i(int& v, Range) { return s.writeInt(v), true; }
  bool level(int& v) { return s.writeInt(v), true; }
  bool b(bool& v) { return s.writeBool(v), true; }
};

// Stops at the first value of another type; the values before it stay.
struct Reader {
  StateStream& s;
  bool f(float& v, Range range) {
    float x = 0;
    if (!s.readFloat(x)) return false;
    if (range.holds(x)) v = x;
    return true;
  }
  bool i(int& v, Range range) {
    std::int32_t x = 0;
    if (!s.readInt(x)) return false;
    if (range.holds(x)) v = x;
    return true;
  }
  bool level(int& v) {
    std::int32_t x = 0;
    if (!s.readInt(x)) return false;
    if (isRoundLevel(x)) v = x;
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
