/*
 * Draws laid-out interface nodes into an ImGui draw list. paint prepares the list and hands
 * visible nodes to paintNode, which walks the object's enabled components in stored order and
 * picks a helper by type. The helpers work in window pixels: scale turns canvas units such as font
 * sizes and corner radii into pixels, and the node's alpha multiplies the colours. Order is what
 * layers the picture, with the hover edge after a node's components and the focus ring after all
 * nodes.
 */
#include "platform/ui/Painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string_view>

#include <imgui.h>

#include "platform/render/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/VirtualJoystick.h"

namespace party {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTop = -kPi / 2.0f;  // angles grow clockwise on screen, y running down

ImVec2 im(glm::vec2 v) {
  return ImVec2(v.x, v.y);
}

// Only alpha is clamped here; colour channels above 1, as in a hover tint, saturate in ImGui's
// conversion.
ImU32 colour(Color c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

// An object without an enabled button gets white, which leaves its colour unchanged.
Color tintOf(const SceneObject& o) {
  const Button* b = o.get<Button>();
  return b && b->enabled() ? b->tint() : colors::white;
}

// A pie as fans of at most a quarter turn, so each one stays convex.
void pie(ImDrawList& list, ImVec2 c, float radius, float turns, ImU32 col) {
  const float end = kTop + turns * 2.0f * kPi;
  // A fill of 0.6 spans 216 degrees and is drawn as fans of 90, 90 and 36. The small margin keeps
  // rounding from adding an empty sliver at the end.
  for (float a = kTop; a < end - 1e-4f; a += kPi / 2.0f) {
    list.PathLineTo(c);
    list.PathArcTo(c, radius, a, std::min(a + kPi / 2.0f, end));
    list.PathFillConvex(col);
  }
}

void drawImage(ImDrawList& list, const UIImage& img, Rect r, float scale, float alpha) {
  const ImU32 col = colour(img.color * tintOf(img.object()), alpha);
  // Without a fill mode the stored amount is ignored and the shape is drawn whole.
  const float fill = img.fill == UIImage::Fill::None ? 1.0f : img.fillAmount();
  if (fill <= 0.0f) return;
  const ImVec2 c = im(r.center());
  const float radius = std::min(r.size.x, r.size.y) * 0.5f;
  // A full radial fill takes the plain path, which needs no fans.
  const bool radial = img.fill == UIImage::Fill::Radial && fill < 1.0f;
  switch (img.shape) {
    case UIImage::Shape::Ring: {
      const float thickness = radius * 2.0f * img.ringThickness;
      // Strokes are centred on their path, so the radius moves in by half the thickness to keep
      // the outer edge in the box. With radius 50 and ringThickness 0.2 the stroke is 20 wide
      // around 40, covering 30 to 50.
      const float mid = radius - thickness * 0.5f;
      if (radial) {
        list.PathArcTo(c, mid, kTop, kTop + fill * 2.0f * kPi, 48);
        list.PathStroke(col, 0, thickness);
      } else {
        list.AddCircle(c, mid, col, 48, thickness);
      }
      return;
    }
    case UIImage::Shape::Circle:
      if (radial)
        pie(list, c, radius, fill, col);
      else
        list.AddCircleFilled(c, radius, col, 48);
      return;
    case UIImage::Shape::Triangle:
      // Nearly equilateral: as wide as the box, 7/8 of it tall.
      list.AddTriangleFilled(ImVec2(c.x, c.y - radius), ImVec2(c.x + radius, c.y + radius * 0.75f),
                             ImVec2(c.x - radius, c.y + radius * 0.75f), col);
      return;
    case UIImage::Shape::Diamond:
      list.AddQuadFilled(ImVec2(c.x, c.y - radius), ImVec2(c.x + radius, c.y), ImVec2(c.x, c.y + radius),
                         ImVec2(c.x - radius, c.y), col);
      return;
    case UIImage::Shape::Rectangle:
      break;
  }
  if (radial) {
    // Half the diagonal is just enough for the pie to reach the corners; the clip cuts off what
    // passes the sides.
    list.PushClipRect(im(r.min), im(r.max()), true);
    pie(list, c, glm::length(r.size) * 0.5f, fill, col);
    list.PopClipRect();
    return;
  }
  glm::vec2 lo = r.min;
  glm::vec2 hi = r.max();
  // Horizontal fill grows from the left edge. Vertical fill grows from the bottom, so it moves the
  // top edge, since y runs down.
  if (img.fill == UIImage::Fill::Horizontal) hi.x = lo.x + r.size.x * fill;
  if (img.fill == UIImage::Fill::Vertical) lo.y = hi.y - r.size.y * fill;
  list.AddRectFilled(im(lo), im(hi), col, img.cornerRadius * scale);
}

void drawRaw(ImDrawList& list, const RawImage& raw, Rect r, float alpha) {
  if (!raw.texture || raw.texture->width <= 0 || raw.texture->height <= 0) return;
  // The image's address serves as the texture id. The cast only suits the handle's type; nothing
  // is written through it here.
  const ImTextureID id = const_cast<Image*>(raw.texture.get());
  list.AddImage(id, im(r.min), im(r.max()), ImVec2(0, 0), ImVec2(1, 1),
                colour(raw.color * tintOf(raw.object()), alpha));
}

struct Line {
  const char* begin;
  const char* end;
};

// Splits text at newlines, then wraps each piece to wrapWidth, where 0 means no wrapping. The rows
// point into the given string, so it must outlive them.
std::vector<Line> lines(const ImFont& face, float size, const std::string& text, float wrapWidth) {
  std::vector<Line> out;
  const char* s = text.data();
  const char* const stop = s + text.size();
  const float scale = size / face.FontSize;
  // The test includes the end, so a trailing newline yields a last empty row: "a\n" makes two
  // rows.
  while (s <= stop) {
    const char* eol = std::find(s, stop, '\n');
    const char* from = s;
    while (wrapWidth > 0.0f && from < eol) {
      const char* cut = face.CalcWordWrapPositionA(scale, from, eol, wrapWidth);
      // Stops when the rest fits, or when no progress was made, which would otherwise loop
      // forever.
      if (cut >= eol || cut == from) break;
      out.push_back({from, cut});
      // Spaces at the break are skipped, so the next row does not start indented.
      from = cut;
      while (from < eol && *from == ' ') ++from;
    }
    out.push_back({from, eol});
    s = eol + 1;
  }
  return out;
}

void drawText(ImDrawList& list, const UIText& t, Rect r, float scale, float alpha, Font& font) {
  if (t.text.empty() || t.fontSize <= 0.0f) return;
  const float size = t.fontSize * scale;
  ImFont* face = font.face(size);
  const auto rows = lines(*face, size, t.text, t.wrap ? r.size.x : 0.0f);
  // The alignment values count row by row, three to a row: 5 gives column 2 and row 1, so right
  // and middle.
  const int a = static_cast<int>(t.alignment);
  const float column = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
  const float row = static_cast<float>(a / 3) * 0.5f;  // NOLINT(bugprone-integer-division): 0 top, 0.5 middle, 1 bottom
  const float height = size * static_cast<float>(rows.size());
  // The free height is shared out by row. Text taller than its box makes it negative, so
  // middle-aligned text spills equally above and below.
  float y = r.min.y + (r.size.y - height) * row;
  const ImU32 col = colour(t.color, alpha);
  if (t.plate.a > 0.0f) {
    // The plate needs the widest row before any text is drawn, as it must lie beneath all of them.
    float widest = 0.0f;
    for (const Line& l : rows) widest = std::max(widest, face->CalcTextSizeA(size, FLT_MAX, 0.0f, l.begin, l.end).x);
    const float pad = size * 0.3f;
    const float x0 = r.min.x + (r.size.x - widest) * column;
    list.AddRectFilled(ImVec2(x0 - pad, y - pad * 0.4f), ImVec2(x0 + widest + pad, y + height + pad * 0.4f),
                       colour(t.plate, alpha), pad);
  }
  for (const Line& l : rows) {
    // Each row is measured by itself, so rows of different widths are centred or right-aligned
    // separately.
    const float width = face->CalcTextSizeA(size, FLT_MAX, 0.0f, l.begin, l.end).x;
    list.AddText(face, size, ImVec2(r.min.x + (r.size.x - width) * column, y), col, l.begin, l.end);
    y += size;
  }
}

// A pill that is the fill colour when on and the track colour when off, its knob inside.
void drawSwitch(ImDrawList& list, const Slider& s, Rect r, float a) {
  // Only the exact maximum counts as on, the same test that KeyboardFocus uses to flip a switch.
  const bool on = s.value() == s.maxValue();
  const float h = r.size.y;
  list.AddRectFilled(im(r.min), im(r.max()), colour(on ? s.fillColor : s.trackColor, a), h * 0.5f);
  const float x = on ? r.max().x - h * 0.5f : r.min.x + h * 0.5f;
  list.AddCircleFilled(ImVec2(x, r.center().y), h * 0.4f, colour(s.handleColor, a), 32);
}

void drawSlider(ImDrawList& list, const Slider& s, Rect r, float alpha) {
  const float a = s.interactable ? alpha : alpha * 0.5f;
  if (s.toggle) return drawSwitch(list, s, r, a);
  const float h = r.size.y * 0.3f;
  const float y0 = r.center().y - h * 0.5f;
  // The handle's centre marks the value: at 0.25 in a box from 100 to 300, x is 150. At either end
  // half the handle passes the box's side.
  const float x = r.min.x + r.size.x * s.normalizedValue();
  list.AddRectFilled(ImVec2(r.min.x, y0), ImVec2(r.max().x, y0 + h), colour(s.trackColor, a), h * 0.5f);
  // Drawn over the full track, so the track shows only past the handle.
  list.AddRectFilled(ImVec2(r.min.x, y0), ImVec2(x, y0 + h), colour(s.fillColor, a), h * 0.5f);
  list.AddCircleFilled(ImVec2(x, r.center().y), r.size.y * 0.5f, colour(s.handleColor, a), 32);
}

void drawKnob(ImDrawList& list, const VirtualJoystick& j, Rect r, float alpha) {
  const UIImage* base = j.object().get<UIImage>();
  // The knob goes with its base image: when that is absent or disabled, no knob is drawn.
  if (!base || !base->enabled()) return;
  const float reach = std::min(r.size.x, r.size.y) * j.handleRange;
  // The stick's y points up while the screen's runs down, hence the sign change.
  const glm::vec2 at = r.center() + glm::vec2(j.value().x, -j.value().y) * reach;
  list.AddCircleFilled(im(at), std::min(r.size.x, r.size.y) * 0.22f, colour(j.knobColor, alpha), 32);
}

// A light edge round the button under the mouse, so the pointer's target shows before a click.
void drawHover(ImDrawList& list, const SceneObject& o, Rect r, float scale, float alpha) {
  const Button* b = o.get<Button>();
  if (!b || !b->enabled() || !b->hovered() || b->pressed()) return;
  const UIImage* img = o.get<UIImage>();
  // The edge stays at least 2 pixels wide on small screens.
  const float width = std::max(2.0f, 3.0f * scale);
  const ImU32 col = colour(Color{1, 1, 1, 0.9f}, alpha);
  // Half the width is added to the radius so the edge lies just outside the circle.
  if (img && img->shape == UIImage::Shape::Circle)
    list.AddCircle(im(r.center()), std::min(r.size.x, r.size.y) * 0.5f + width * 0.5f, col, 48, width);
  else
    list.AddRect(im(r.min), im(r.max()), col, img ? img->cornerRadius * scale : 0.0f, 0, width);
}

// Light with a dark edge, so it shows on pale and dark buttons alike.
void drawFocusRing(ImDrawList& list, const UiNode& n) {
  const Rect r = n.pixels();
  const float gap = 6.0f * n.scale;
  const ImVec2 lo = im(r.min - glm::vec2(gap));
  const ImVec2 hi = im(r.max() + glm::vec2(gap));
  const float rounding = 10.0f * n.scale;
  // The wider dark stroke goes first; the light one covers its middle and leaves 1.5 units of dark
  // on each side.
  list.AddRect(lo, hi, colour(Color{0.05f, 0.05f, 0.1f, 1}, 1.0f), rounding, 0, 7.0f * n.scale);
  list.AddRect(lo, hi, colour(Color{1.0f, 0.92f, 0.3f, 1}, 1.0f), rounding, 0, 4.0f * n.scale);
}

void paintNode(ImDrawList& list, const UiNode& n, Font& font) {
  const Rect r = n.pixels();
  // Component order on the object is drawing order, so a text added after an image appears over
  // it.
  for (const auto& c : n.object->components()) {
    if (!c->enabled()) continue;
    if (auto* img = dynamic_cast<const UIImage*>(c.get()))
      drawImage(list, *img, r, n.scale, n.alpha);
    else if (auto* raw = dynamic_cast<const RawImage*>(c.get()))
      drawRaw(list, *raw, r, n.alpha);
    else if (auto* text = dynamic_cast<const UIText*>(c.get()))
      drawText(list, *text, r, n.scale, n.alpha, font);
    else if (auto* slider = dynamic_cast<const Slider*>(c.get()))
      drawSlider(list, *slider, r, n.alpha);
    else if (auto* stick = dynamic_cast<const VirtualJoystick*>(c.get()))
      drawKnob(list, *stick, r, n.alpha);
  }
  drawHover(list, *n.object, r, n.scale, n.alpha);
}

}  // namespace

void paint(ImDrawList& list, const std::vector<UiNode>& nodes, Font& font, glm::ivec2 screen,
           const SceneObject* focused) {
  // The reset empties the texture and clip stacks, so both must be pushed again before anything is
  // drawn.
  list._ResetForNewFrame();
  list.PushTextureID(font.atlas().TexID);
  list.PushClipRect(ImVec2(0, 0), ImVec2(static_cast<float>(screen.x), static_cast<float>(screen.y)));
  for (const UiNode& n : nodes)
    if (n.alpha > 0.0f) paintNode(list, n, font);
  // A second pass keeps the ring above nodes drawn later than the focused one. A null focus
  // matches none.
  for (const UiNode& n : nodes)
    if (n.object == focused) drawFocusRing(list, n);
  // Removes a trailing draw command that ended up with nothing in it.
  list._PopUnusedDrawCmd();
}

}  // namespace party
