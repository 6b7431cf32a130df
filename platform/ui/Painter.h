#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/UiService.h"

namespace party {

class Font;

// Turns laid-out interface objects into 2D triangles in window pixels, in drawing order, with a
// ring around the focused one on top.
void paint(ImDrawList& list, const std::vector<UiNode>& nodes, Font& font, glm::ivec2 screen,
           const SceneObject* focused = nullptr);

}  // namespace party
