#pragma once
#include <memory>

#include "game/match/LevelRules.h"
#include "platform/scene/Transform.h"

namespace party {

class Multiplayer;

std::unique_ptr<LevelRules> makeLevel0Rules();
std::unique_ptr<LevelRules> makeLevel1Rules();
std::unique_ptr<LevelRules> makeLevel2Rules();
std::unique_ptr<LevelRules> makeLevel3Rules();
std::unique_ptr<LevelRules> makeLevel4Rules();
std::unique_ptr<LevelRules> makeLevel5Rules();
std::unique_ptr<LevelRules> makeLevel6Rules();
std::unique_ptr<LevelRules> makeLevel7Rules();
std::unique_ptr<LevelRules> makeLevel8Rules();

// Where the opening spawns of a level appear before play: out of sight, 50 beyond seat 1.
Vec3 openingSpot(const Multiplayer& m);
// The explosions' tilt: -90 degrees about x.
Quat tilted();

}  // namespace party
