#pragma once
#include "game/match/Multiplayer.h"

namespace party {

// Tests set up a match state that no few frames of play reach, field by field.
struct MatchStateEditor {
  static MatchState& of(Multiplayer& m) { return m.state_; }
};

inline MatchState& editState(Multiplayer& m) {
  return MatchStateEditor::of(m);
}

}  // namespace party
