/*
 * Turns a world text into textured triangles by walking its UTF-8 characters with a pen that
 * starts at the first line's top left. Glyph boxes are scaled from font pixels to world units,
 * placed by the object's transform and appended to out, so several texts can share one buffer.
 */
#include "platform/render/TextGeometry.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "platform/render/Font.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneObject.h"

namespace party {

void appendTextGeometry(std::vector<TextVertex>& out, const TextMesh& text, const Font& font) {
  const ImFont* face = font.face(1000.0f);  // the largest baked size
  // A 50-pixel face and a characterSize of 2 give 0.04 units per pixel.
  const float scale = text.characterSize / face->FontSize;
  const char* s = text.text.data();
  const char* const end = s + text.text.size();
  const float width = font.measure(text.text, face->FontSize).x * scale;
  // Glyph boxes run down from the line top in the atlas; the world's y runs up.
  glm::vec2 pen =
      text.centred ? glm::vec2(-width * 0.5f, text.characterSize * 0.5f) : glm::vec2(0.0f, text.characterSize);
  const float left = pen.x;
  const glm::mat4 m = text.object().transform().localToWorld();
  const auto at = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  while (s < end) {
    unsigned int c = 0;
    s += ImTextCharFromUtf8(&c, s, end);
    // A zero character ends the text early.
    if (c == 0) break;
    if (c == '\n') {
      // A new line restarts at the first line's left edge.
      pen = glm::vec2(left, pen.y - text.characterSize);
      continue;
    }
    const ImFontGlyph* g = face->FindGlyph(static_cast<ImWchar>(c));
    if (!g) continue;
    const float x0 = pen.x + g->X0 * scale, x1 = pen.x + g->X1 * scale;
    const float y0 = pen.y - g->Y0 * scale, y1 = pen.y - g->Y1 * scale;
    const TextVertex a{at(x0, y0), {g->U0, g->V0}}, b{at(x1, y0), {g->U1, g->V0}};
    const TextVertex cc{at(x1, y1), {g->U1, g->V1}}, d{at(x0, y1), {g->U0, g->V1}};
    out.insert(out.end(), {a, b, cc, a, cc, d});
    pen.x += g->AdvanceX * scale;
  }
}

}  // namespace party
