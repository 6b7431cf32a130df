/*
 * Builds the table of level rules and holds two placement helpers the levels share.
 */
#include "game/minigames/LevelRulesTable.h"

#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"

namespace party {

std::vector<std::unique_ptr<LevelRules>> makeLevelRules(LevelParts& parts) {
  std::vector<std::unique_ptr<LevelRules>> table;
  // A rule set's position is its level number, so the order of these lines must not change. The
  // rules for levels 6 to 8 keep references to their parts, so parts must outlive the table.
  table.push_back(makeLevel0Rules(parts.Livello0));
  table.push_back(makeLevel1Rules(parts.Livello1));
  table.push_back(makeLevel2Rules(parts.Livello2));
  table.push_back(makeLevel3Rules(parts.Livello3));
  table.push_back(makeLevel4Rules(parts.Livello4));
  table.push_back(makeLevel5Rules(parts.Livello5));
  table.push_back(makeLevel6Rules(parts.Livello6));
  table.push_back(makeLevel7Rules(parts.Livello7));
  table.push_back(makeLevel8Rules(parts.Livello8));
  return table;
}

Vec3 openingSpot(const Multiplayer& m) {
  // A seat at (2, 0, 10) gives (2, 0, 60).
  return m.interface().Pos[Slot(1)]->transform().position() + Vec3(0.0f, 0.0f, 50.0f);
}

Quat tilted() {
  return eulerDegrees(-90.0f, 0.0f, 0.0f);
}

}  // namespace party
