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
// Long enough to cross the whole run and drop past its -z edge.
inline constexpr float kWallLifeSeconds = 14.0f;

void addWallTemplates(Scene& scene);

}  // namespace party::content
