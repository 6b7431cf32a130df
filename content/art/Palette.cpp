/*
 * Works out the colours, shapes and glyphs that tell slots apart, the skins' body colours and a
 * readable ink for a background. The results depend on the arguments alone. Slot colour and shape
 * use the same index and the glyph follows the shape, so the three agree for a slot; inkOn
 * compares contrast ratios built on linear luminance.
 */
#include "content/art/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace party::content {

Color slotColor(int slot) {
  static constexpr std::array<Color, 4> kSlots{Color{0.86f, 0.15f, 0.15f, 1}, Color{0.12f, 0.35f, 0.9f, 1},
                                               Color{1.0f, 0.85f, 0.1f, 1}, Color{0.05f, 0.68f, 0.42f, 1}};
  // Slots count from 1 and the mask wraps the rest into range: 5 gives red again, 0 gives green.
  return kSlots[static_cast<std::size_t>((slot - 1) & 3)];
}

SlotShape slotShape(int slot) {
  static constexpr std::array<SlotShape, 4> kShapes{SlotShape::Circle, SlotShape::Square, SlotShape::Triangle,
                                                    SlotShape::Diamond};
  return kShapes[static_cast<std::size_t>((slot - 1) & 3)];
}

const char* slotGlyph(int slot) {
  static constexpr std::array<const char*, 4> kGlyphs{"\u25CF", "\u25A0", "\u25B2", "\u25C6"};
  // Indexed by the enum's value, so the glyphs must stay in the order of SlotShape.
  return kGlyphs[static_cast<std::size_t>(slotShape(slot))];
}

namespace {
// Undoes the sRGB encoding, since the luminance weights apply to linear light.
float linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
float luminance(Color c) {
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
}  // namespace

float contrastRatio(Color a, Color b) {
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color inkOn(Color background) {
  const Color black{0, 0, 0, 1};
  return contrastRatio(background, colors::white) >= contrastRatio(background, black) ? colors::white : black;
}

Color skinColor(int skin) {
  if (skin == 0) return {0.93f, 0.78f, 0.62f, 1};  // the default skin
  // Spread the shop skins around the colour wheel, rarer tiers brighter.
  const float h = std::fmod(static_cast<float>(skin) * 0.381966f, 1.0f) * 6.0f;
  const float v = skin >= 25 ? 1.0f : skin >= 20 ? 0.92f : skin >= 12 ? 0.82f : 0.72f;
  // For skin 1, h is 2.29, so the sector is 2 and x is 0.29; {0, 1, 0.29} times v = 0.72 gives
  // about {0, 0.72, 0.21}.
  const float x = 1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f);
  const int sector = static_cast<int>(h);
  const std::array<Color, 6> wheel{Color{1, x, 0, 1}, Color{x, 1, 0, 1}, Color{0, 1, x, 1},
                                   Color{0, x, 1, 1}, Color{x, 0, 1, 1}, Color{1, 0, x, 1}};
  Color c = wheel[static_cast<std::size_t>(sector % 6)];
  c.r *= v, c.g *= v, c.b *= v;
  return c;
}

}  // namespace party::content
