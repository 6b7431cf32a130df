#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace party {

class Font;
class TextMesh;

struct TextVertex {
  glm::vec3 position;
  glm::vec2 uv;
};

// Two triangles per glyph of a world text, in world space, with atlas coordinates.
void appendTextGeometry(std::vector<TextVertex>& out, const TextMesh& text, const Font& font);

}  // namespace party
