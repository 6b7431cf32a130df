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
// The draw timer runs from 7 s seated or 5.49 s of countdown to 5 s into play; the round's
// timers from 45 s, or up to a fuse, a tick or the match end's few seconds.
constexpr Range kDrawTimer{-10, 10};
constexpr Range kTimer{-10, 60};
constexpr Range kTotal{0, 240};  // three rounds of 80 at most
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

// A round's points are its ranks' 80, 60, 40 or 20; 0 before the first round.
bool isRoundPoints(int v) {
  return v >= 0 && v <= 80 && v % 20 == 0;
}

template <class Values, class Io>
bool eachSlot(Io& io, Values& values, Range range = kAny) {
  for (auto& v : values)
    if (!io.value(v, range)) return false;
  return true;
}

template <class Values, class Io>
bool eachRoundPoints(Io& io, Values& values) {
  for (auto& v : values)
    if (!io.roundPoints(v)) return false;
  return true;
}

// The 30 values in their order on the wire.
template <class State, class Io>
void visit(State& s, Io& io, const MatchStateBounds& bounds) {
  // clang-format off
  io.value(s.TempoSelLivello, kDrawTimer) && io.value(s.LivelloSel, kLevel) && io.value(s.TempoLivello, kTimer) &&
      eachSlot(io, s.PuntAttualiRound) && eachSlot(io, s.PuntTotali, kTotal) && eachSlot(io, s.PuntTotaliAnim, kTotal) &&
      eachRoundPoints(io, s.PuntRound) && io.level(s.LvRound1) && io.level(s.LvRound2) && io.level(s.LvRound3) &&
      eachSlot(io, s.Caduto) && io.value(s.Livello1.LabRandom, indexInto(bounds.labyrinths)) &&
      io.value(s.Livello4.PgBomba, kSlotIndex) && io.value(s.Livello8.TempoSpawnOggetto, kTimer) &&
      io.value(s.Livello8.MuroRandom, indexInto(bounds.walls));
  // clang-format on
}

struct Writer {
  StateStream& s;
  bool value(float v, Range) { return s.writeFloat(v), true; }
  bool value(int v, Range) { return s.writeInt(v), true; }
  bool value(bool v, Range) { return s.writeBool(v), true; }
  bool level(int v) { return s.writeInt(v), true; }
  bool roundPoints(int v) { return s.writeInt(v), true; }
};

// Stops at the first value of another type; the values before it stay.
struct Reader {
  StateStream& s;
  const MatchState& into;
  MatchStateRead read;

  bool value(float& v, Range range) {
    float x = 0;
    if (!s.readFloat(x)) return false;
    return take(v, x, range.holds(x));
  }
  bool value(int& v, Range range) {
    std::int32_t x = 0;
    if (!s.readInt(x)) return false;
    return take(v, x, range.holds(x));
  }
  bool value(bool& v, Range) { return s.readBool(v); }
  bool level(int& v) {
    std::int32_t x = 0;
    if (!s.readInt(x)) return false;
    return take(v, x, isRoundLevel(x));
  }
  bool roundPoints(int& v) {
    std::int32_t x = 0;
    if (!s.readInt(x)) return false;
    return take(v, x, isRoundPoints(x));
  }

  template <class T>
  bool take(T& field, T x, bool good) {
    if (!good) {
      ++read.refused;
      return true;
    }
    field = x;
    const void* at = &field;
    read.drawTimer |= at == &into.TempoSelLivello;
    read.roundTimer |= at == &into.TempoLivello;
    for (const float& shown : into.PuntTotaliAnim) shownTaken += at == &shown;
    read.shownTotals = shownTaken == 4;
    return true;
  }
  int shownTaken = 0;
};

}  // namespace

void encode(const MatchState& state, StateStream& out) {
  Writer w{out};
  visit(state, w, {});
}

MatchStateRead decode(StateStream& in, const MatchStateBounds& bounds, MatchState& state) {
  Reader r{in, state, {}};
  visit(state, r, bounds);
  return r.read;
}

}  // namespace party
