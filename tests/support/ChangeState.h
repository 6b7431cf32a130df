#pragma once
#include "game/match/Multiplayer.h"

namespace party {

// Tests set up a match state that no few frames of play reach: a copy of it changed, then adopted
// whole, as a host or a screen's preview hands one over.
template <class Change>
void changeState(Multiplayer& m, Change&& change) {
  MatchState state = m.state();
  change(state);
  m.adopt(state);
}

// The same for who sits where.
template <class Change>
void changeSeats(Multiplayer& m, Change&& change) {
  Seats seats = m.seats();
  change(seats);
  m.adopt(seats);
}

// The same for the phase flags and the phase's clock.
template <class Change>
void changeFlags(Multiplayer& m, Change&& change) {
  PhaseFlags flags = m.flags();
  change(flags);
  m.adopt(flags);
}

// One phase flag set or cleared, the others as they stand.
inline void setFlag(Multiplayer& m, bool PhaseFlags::*flag, bool on) {
  m.adopt(withFlag(m.flags(), flag, on));
}

}  // namespace party
