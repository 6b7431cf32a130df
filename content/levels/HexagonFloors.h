#pragma once
#include "platform/scene/TemplateRef.h"

namespace party {
class Scene;
class SceneObject;
}

namespace party::content {

// Floors from the top: band 0 stands highest. Each floor's tiles are tagged "Esa1".."Esa4".
inline constexpr int kHexagonFloors = 4;
// The top of each floor's tiles, in the template's frame (the level's root stands at y = 0):
// an avatar on floor k stands in its height band y > 3, 0 < y <= 3, -3 < y <= 0, -6 < y <= -3.
inline constexpr float kHexagonFloorTop[kHexagonFloors] = {3.5f, 0.5f, -2.5f, -5.5f};
// The top three floors are drawn on layers 10, 9 and 8, so a camera can hide the floors above.
inline constexpr int kHexagonFloorLayer[kHexagonFloors] = {10, 9, 8, 0};

// Registers the template "PianiDiGioco": the four floors of hexagonal tiles with their
// waypoints "PosBot0".."PosBot15", four per floor from the top.
TemplateRef addHexagonFloors(Scene& scene);

}  // namespace party::content
