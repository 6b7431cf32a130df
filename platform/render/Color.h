/*
 * Names common colours as compile-time constants, opaque except for clear, whose alpha is 0.
 */
#pragma once
#include <glm/vec4.hpp>

namespace party {

// Red, green, blue, alpha, each 0..1.
using Color = glm::vec4;

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color cyan{0, 1, 1, 1};
inline constexpr Color magenta{1, 0, 1, 1};
// Slightly warmer than (1, 1, 0): green is 235 and blue 4 on a 0 to 255 scale.
inline constexpr Color yellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace colors

}  // namespace party
