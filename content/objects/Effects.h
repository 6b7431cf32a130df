#pragma once
#include <array>
#include <string_view>

namespace party {
class Scene;
}

namespace party::content {

inline constexpr std::string_view kFxCaduta = "FxCaduta";
// The paint splash of each slot.
inline constexpr std::array<std::string_view, 4> kPaintSplashes{"FxColore1", "FxColore2", "FxColore3", "FxColore4"};

// The fall burst of levels 6 and 8 and the four paint splashes; each removes itself.
void addEffectTemplates(Scene& scene);

}  // namespace party::content
