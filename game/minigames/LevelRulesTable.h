#pragma once
#include <memory>
#include <vector>

#include "game/match/LevelParts.h"
#include "game/match/LevelRules.h"

namespace party {

// The rules of the nine levels, by level number, for the match controller; each works on its own
// level's parts.
std::vector<std::unique_ptr<LevelRules>> makeLevelRules(LevelParts& parts);

}  // namespace party
