#include "game/minigames/LevelRulesTable.h"

#include "game/match/Multiplayer.h"
#include "game/minigames/Levels.h"

namespace party {

std::vector<std::unique_ptr<LevelRules>> makeLevelRules() {
  std::vector<std::unique_ptr<LevelRules>> table;
  for (auto make : {makeLevel0Rules, makeLevel1Rules, makeLevel2Rules, makeLevel3Rules, makeLevel4Rules,
                    makeLevel5Rules, makeLevel6Rules, makeLevel7Rules, makeLevel8Rules})
    table.push_back(make());
  return table;
}

Vec3 openingSpot(const Multiplayer& m) {
  return m.interface().Pos[Slot(1)]->transform().position() + Vec3(0.0f, 0.0f, 50.0f);
}

Quat tilted() {
  return eulerDegrees(-90.0f, 0.0f, 0.0f);
}

}  // namespace party
