#pragma once
#include <string_view>

namespace party {
class Scene;
}

namespace party::content {

inline constexpr std::string_view kTileExplosion = "EsplosioneFx";
inline constexpr float kExplosionWarningSeconds = 1.0f;
inline constexpr float kExplosionLifeSeconds = 1.5f;

// "EsplosioneFx": a warning mark on the tile, then a live volume tagged "Esplosione" with a blast.
void addTileExplosionTemplate(Scene& scene);

}  // namespace party::content
