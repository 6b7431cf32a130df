#pragma once
#include <array>
#include <string_view>

namespace party {
class Scene;
}

namespace party::content {

// The sweeping walls of the wall run, each with its own gaps.
inline constexpr std::array<std::string_view, 4> kWallTemplates{"Muro1", "Muro2", "Muro3", "Muro4"};
inline constexpr float kWallSpeed = 6.0f;  // units per second towards -z
inline constexpr float kWallWidth = 16.0f;
// The run is 60 long: ten seconds to cross it, one more to clear its -z edge.
inline constexpr float kWallLifeSeconds = 11.0f;

void addWallTemplates(Scene& scene);

}  // namespace party::content
