#include "game/match/LevelRules.h"

#include "game/match/Multiplayer.h"

namespace party {

MatchState& LevelRules::state(Multiplayer& m) {
  return m.state_;
}

}  // namespace party
