#pragma once
#include <memory>
#include <vector>

#include "game/match/LevelRules.h"

namespace party {

// The rules of the nine levels, by level number, for the match controller.
std::vector<std::unique_ptr<LevelRules>> makeLevelRules();

}  // namespace party
