#pragma once
#include <memory>

#include "platform/animation/AnimationGraph.h"
#include "platform/render/Material.h"

namespace party {
class SceneObject;
}

namespace party::content {

inline constexpr float kHexagonBreakSeconds = 0.6f;

// What every breaking hexagon shares: its cracked look and its fall.
struct HexagonBreak {
  MaterialPtr cracked;
  std::shared_ptr<const AnimationGraph> fall;
};
HexagonBreak hexagonBreak();

// Makes a hexagon tile break under an avatar: it cracks, falls once touched and is removed soon after.
void makeBreakingHexagon(SceneObject& tile, const HexagonBreak& look);

}  // namespace party::content
