#pragma once
#include <cstddef>

#include "game/match/Slot.h"

namespace party {

class StateStream;

// The match's rules state: the 30 values the match owner streams to the others, and nothing
// else. Every client holds one; the owner's copy is the true one.
struct MatchState {
  struct Lv1 {
    int LabRandom = 0;
  };
  struct Lv4 {
    int PgBomba = 0;
  };
  struct Lv8 {
    float TempoSpawnOggetto = 0.0f;
    int MuroRandom = 0;
  };

  float TempoSelLivello = 0.0f;
  int LivelloSel = 0;
  float TempoLivello = 0.0f;
  PerSlot<int> PuntAttualiRound;
  PerSlot<int> PuntTotali;
  PerSlot<float> PuntTotaliAnim;
  PerSlot<int> PuntRound;
  int LvRound1 = -1, LvRound2 = -1, LvRound3 = -1;
  PerSlot<bool> Caduto;
  Lv1 Livello1;
  Lv4 Livello4;
  Lv8 Livello8;
};

// What this client can pick from, to tell a value that names something from one that does not.
struct MatchStateBounds {
  std::size_t labyrinths = 0;  // level 1's variants
  std::size_t walls = 0;       // level 8's wall kinds
};

// What a read of the owner's values took.
struct MatchStateRead {
  int refused = 0;           // values out of their range, ignored
  bool drawTimer = false;    // TempoSelLivello taken
  bool roundTimer = false;   // TempoLivello taken
  bool shownTotals = false;  // all four shown totals taken
};

// The 30 values in their order and types on the wire (recordings and older peers rely on both).
void encode(const MatchState& state, StateStream& out);
// Reads up to the first value of another type; a value out of its range is ignored and the last
// good one stays.
MatchStateRead decode(StateStream& in, const MatchStateBounds& bounds, MatchState& state);

}  // namespace party
