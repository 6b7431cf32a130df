#include "game/match/LevelRules.h"

#include <glm/common.hpp>

#include "game/match/Multiplayer.h"
#include "platform/navigation/NavSurface.h"

namespace party {

namespace {
// Round the solid parts: a shove or a wall off the edge and a fall well below the floor, or a jump.
// Levels stand a hundred apart, so this still tells one from another.
constexpr Vec3 kBelow{25.0f, 60.0f, 25.0f};
constexpr Vec3 kAbove{25.0f, 15.0f, 25.0f};
}  // namespace

bool LevelArea::holds(const Vec3& at) const {
  return glm::all(glm::greaterThanEqual(at, min)) && glm::all(glm::lessThanEqual(at, max));
}

std::optional<LevelArea> LevelRules::area(const SceneObject& root) const {
  const TriangleMesh solid = gatherStaticSurface(root);
  if (solid.vertices.empty()) return std::nullopt;
  LevelArea box{solid.vertices.front(), solid.vertices.front()};
  for (const Vec3& v : solid.vertices) {
    box.min = glm::min(box.min, v);
    box.max = glm::max(box.max, v);
  }
  return box.grown(kBelow, kAbove);
}

MatchState& LevelRules::state(Multiplayer& m) {
  return m.state_;
}

}  // namespace party
