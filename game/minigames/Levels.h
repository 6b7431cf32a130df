#pragma once
#include <memory>

#include "game/match/LevelParts.h"
#include "game/match/LevelRules.h"
#include "platform/scene/Transform.h"

namespace party {

class Multiplayer;

std::unique_ptr<LevelRules> makeLevel0Rules(Level0Parts& parts);
std::unique_ptr<LevelRules> makeLevel1Rules(Level1Parts& parts);
std::unique_ptr<LevelRules> makeLevel2Rules(Level2Parts& parts);
std::unique_ptr<LevelRules> makeLevel3Rules(Level3Parts& parts);
std::unique_ptr<LevelRules> makeLevel4Rules(Level4Parts& parts);
std::unique_ptr<LevelRules> makeLevel5Rules(Level5Parts& parts);
std::unique_ptr<LevelRules> makeLevel6Rules(Level6Parts& parts);
std::unique_ptr<LevelRules> makeLevel7Rules(Level7Parts& parts);
std::unique_ptr<LevelRules> makeLevel8Rules(Level8Parts& parts);

// Where the opening spawns of a level appear before play: out of sight, 50 beyond seat 1.
Vec3 openingSpot(const Multiplayer& m);
// The explosions' tilt: -90 degrees about x.
Quat tilted();

}  // namespace party
