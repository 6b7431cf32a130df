#include "game/match/MatchState.h"

#include <cstdint>

#include "platform/net/StateStream.h"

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

template <class Values, class Io>
bool eachSlot(Io& io, Values& values) {
  for (auto& v : values)
    if (!io.value(v, kAny)) return false;
  return true;
}

// The 30 values in their order on the wire.
template <class State, class Io>
void visit(State& s, Io& io, const MatchStateBounds& bounds) {
  io.value(s.TempoSelLivello, kTimer) && io.value(s.LivelloSel, kLevel) && io.value(s.TempoLivello, kTimer) &&
      eachSlot(io, s.PuntAttualiRound) && eachSlot(io, s.PuntTotali) && eachSlot(io, s.PuntTotaliAnim) &&
      eachSlot(io, s.PuntRound) && io.level(s.LvRound1) && io.level(s.LvRound2) && io.level(s.LvRound3) &&
      eachSlot(io, s.Caduto) && io.value(s.Livello1.LabRandom, indexInto(bounds.labyrinths)) &&
      io.value(s.Livello4.PgBomba, kSlotIndex) && io.value(s.Livello8.TempoSpawnOggetto, kTimer) &&
      io.value(s.Livello8.MuroRandom, indexInto(bounds.walls));
}

struct Writer {
  StateStream& s;
  bool value(float v, Range) { return s.writeFloat(v), true; }
  bool value(int v, Range) { return s.writeInt(v), true; }
  bool value(bool v, Range) { return s.writeBool(v), true; }
  bool level(int v) { return s.writeInt(v), true; }
};

// Stops at the first value of another type; the values before it stay.
struct Reader {
  StateStream& s;
  bool value(float& v, Range range) {
    float x = 0;
    if (!s.readFloat(x)) return false;
    if (range.holds(x)) v = x;
    return true;
  }
  bool value(int& v, Range range) {
    std::int32_t x = 0;
    if (!s.readInt(x)) return false;
    if (range.holds(x)) v = x;
    return true;
  }
  bool value(bool& v, Range) { return s.readBool(v); }
  bool level(int& v) {
    std::int32_t x = 0;
    if (!s.readInt(x)) return false;
    if (isRoundLevel(x)) v = x;
    return true;
  }
};

}  // namespace

void encode(const MatchState& state, StateStream& out) {
  Writer w{out};
  visit(state, w, {});
}

void decode(StateStream& in, const MatchStateBounds& bounds, MatchState& state) {
  Reader r{in};
  visit(state, r, bounds);
}

}  // namespace party
