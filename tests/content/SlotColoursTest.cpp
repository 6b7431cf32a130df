/*
 * Checks that the four slot colours can be told apart by people with colour-vision deficiencies,
 * and that shapes, glyphs and ink contrast help as well. A colour goes through simulate, which
 * works on linear light and returns sRGB, then through lab, and ciede2000 turns two such results
 * into one distance. The distance formula is itself tested against published pairs, since the
 * palette check means nothing if it is off.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "content/art/Palette.h"

namespace party {
namespace {

using content::slotColor;

// sRGB to linear light and back.
float toLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float toSrgb(float c) {
  // The matrices have negative entries and can leave the displayable range: pure green under
  // protanopia gives red 1.053 and blue -0.048, which become 1 and 0 here.
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Full-severity colour-vision deficiencies as simulated by Machado, Oliveira and Fernandes
// (2009), on linear RGB; rows as printed, so transposed into glm's column order.
glm::mat3 rows(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  return glm::transpose(glm::mat3(a, b, c));
}
// Each row adds up to 1 within rounding, so greys stay as they are; a mistyped entry would break
// that sum.
const std::array<std::pair<const char*, glm::mat3>, 3> kDeficiencies{{
    {"protanopia", rows({0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f},
                        {-0.003882f, -0.048116f, 1.051998f})},
    {"deuteranopia", rows({0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f},
                          {-0.011820f, 0.042940f, 0.968881f})},
    {"tritanopia", rows({1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f},
                        {0.004733f, 0.691367f, 0.303900f})},
}};

glm::vec3 simulate(const glm::mat3& m, Color c) {
  const glm::vec3 seen = m * glm::vec3(toLinear(c.r), toLinear(c.g), toLinear(c.b));
  return {toSrgb(seen.x), toSrgb(seen.y), toSrgb(seen.z)};
}

// sRGB (D65) to CIE L*a*b*.
glm::vec3 lab(glm::vec3 srgb) {
  const glm::vec3 l{toLinear(srgb.x), toLinear(srgb.y), toLinear(srgb.z)};
  // The rows add up to 0.9505, 1 and 1.089, the white point below to within rounding, so white
  // comes out at L* = 100 with a* and b* near 0.
  const glm::vec3 xyz = rows({0.4124f, 0.3576f, 0.1805f}, {0.2126f, 0.7152f, 0.0722f}, {0.0193f, 0.1192f, 0.9505f}) * l;
  const glm::vec3 white{0.95047f, 1.0f, 1.08883f};
  // The straight piece meets the cube root at the threshold, both about 0.2069. At t = 0 it gives
  // 16/116, which makes L* exactly 0 for black.
  const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  const glm::vec3 n{f(xyz.x / white.x), f(xyz.y / white.y), f(xyz.z / white.z)};
  return {116.0f * n.y - 16.0f, 500.0f * (n.x - n.y), 200.0f * (n.y - n.z)};
}

// CIEDE2000 colour difference (Sharma, Wu and Dalal's formulation).
double ciede2000(glm::vec3 lab1, glm::vec3 lab2) {
  constexpr double kPi = 3.14159265358979323846;
  const auto rad = [](double d) { return d * kPi / 180.0; };
  const auto deg = [](double r) { return r * 180.0 / kPi; };
  const double c1 = std::hypot(lab1.y, lab1.z), c2 = std::hypot(lab2.y, lab2.z);
  const double cm = (c1 + c2) / 2.0;
  // Stretches a* for dull colours: g is 0.5 at grey, about 0.15 at a mean chroma of 25, and goes
  // to 0 for vivid ones.
  const double g = 0.5 * (1.0 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
  const double a1 = (1.0 + g) * lab1.y, a2 = (1.0 + g) * lab2.y;
  const double cp1 = std::hypot(a1, lab1.z), cp2 = std::hypot(a2, lab2.z);
  const auto hue = [&deg](double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    const double h = deg(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double hp1 = hue(lab1.z, a1), hp2 = hue(lab2.z, a2);
  const double dl = lab2.x - lab1.x, dc = cp2 - cp1;
  double dh = 0.0;
  // A grey has no hue, so it adds no hue difference. Otherwise the shorter way round is taken:
  // from 350 to 10 degrees is -340, which becomes 20.
  if (cp1 * cp2 != 0.0) {
    dh = hp2 - hp1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2.0));
  const double lm = (lab1.x + lab2.x) / 2.0, cpm = (cp1 + cp2) / 2.0;
  double hm = hp1 + hp2;
  // If one colour is grey its hue is 0, so the undivided sum is already the other's hue. Across
  // the wrap, 300 and 20 add up to 320 and average to 340, not 160.
  if (cp1 * cp2 != 0.0) {
    if (std::abs(hp1 - hp2) <= 180.0)
      hm /= 2.0;
    else
      hm = hm < 360.0 ? (hm + 360.0) / 2.0 : (hm - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(rad(hm - 30.0)) + 0.24 * std::cos(rad(2.0 * hm)) +
                   0.32 * std::cos(rad(3.0 * hm + 6.0)) - 0.20 * std::cos(rad(4.0 * hm - 63.0));
  const double sl = 1.0 + 0.015 * std::pow(lm - 50.0, 2) / std::sqrt(20.0 + std::pow(lm - 50.0, 2));
  const double sc = 1.0 + 0.045 * cpm, sh = 1.0 + 0.015 * cpm * t;
  const double rt = -2.0 * std::sqrt(std::pow(cpm, 7) / (std::pow(cpm, 7) + std::pow(25.0, 7))) *
                    std::sin(rad(60.0 * std::exp(-std::pow((hm - 275.0) / 25.0, 2))));
  // The mixed term can be negative, but rt stays above -1.74, short of the -2 that could push the
  // sum under the root below zero.
  return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) + std::pow(dH / sh, 2) + rt * (dc / sc) * (dH / sh));
}

TEST(SlotColours, DifferenceFormulaMatchesPublishedPairs) {
  // From Sharma, Wu and Dalal's table of test data.
  EXPECT_NEAR(ciede2000({50, 2.6772f, -79.7751f}, {50, 0, -82.7485f}), 2.0425, 1e-3);
  EXPECT_NEAR(ciede2000({50, 2.5f, 0}, {73, 25, -18}), 27.1492, 1e-3);
  EXPECT_NEAR(ciede2000({60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}), 1.2644, 1e-3);
}

// Every pair of slot colours stays clearly apart under each common deficiency, and without one;
// the figures printed here are the ones the palette's comment quotes.
TEST(SlotColours, StayApartUnderCommonColourVisionDeficiencies) {
  constexpr double kClearlyApart = 12.0;
  double closest = 1e9;
  std::string where;
  for (const auto& [name, matrix] : kDeficiencies) {
    double worst = 1e9;
    // Starting b after a visits each of the six pairs once, which makes 18 comparisons over the
    // three deficiencies.
    for (int a = 1; a <= 4; ++a)
      for (int b = a + 1; b <= 4; ++b) {
        const double d = ciede2000(lab(simulate(matrix, slotColor(a))), lab(simulate(matrix, slotColor(b))));
        EXPECT_GT(d, kClearlyApart) << name << ": slots " << a << " and " << b;
        if (d < worst) worst = d;
        if (d < closest) {
          closest = d;
          where = std::string(name) + ", slots " + std::to_string(a) + " and " + std::to_string(b);
        }
      }
    std::printf("%s: closest slot colours %.1f apart (CIEDE2000)\n", name, worst);
  }
  std::printf("closest overall: %.1f (%s)\n", closest, where.c_str());
}

TEST(SlotColours, EachSlotHasItsOwnShapeAndGlyph) {
  std::set<content::SlotShape> shapes;
  std::set<std::string> glyphs;
  for (int slot = 1; slot <= 4; ++slot) {
    shapes.insert(content::slotShape(slot));
    glyphs.insert(content::slotGlyph(slot));
  }
  EXPECT_EQ(shapes.size(), 4u);
  EXPECT_EQ(glyphs.size(), 4u);
}

TEST(Contrast, RatiosFollowTheAccessibilityFormula) {
  const Color black{0, 0, 0, 1};
  // The ratio is (lighter + 0.05) / (darker + 0.05) on linear luminance: 1.05 / 0.05 = 21 here,
  // and mid grey, 0.214 in linear light, gives 1.05 / 0.264 = 3.98 below.
  EXPECT_NEAR(content::contrastRatio(colors::white, black), 21.0f, 1e-3f);
  EXPECT_NEAR(content::contrastRatio(black, black), 1.0f, 1e-6f);
  EXPECT_NEAR(content::contrastRatio(Color{0.5f, 0.5f, 0.5f, 1}, colors::white), 3.98f, 0.01f);
  // Whichever ink it picks reads at least 4.5:1, on every colour of a coarse grid.
  for (float r = 0; r <= 1.0f; r += 0.125f)
    for (float g = 0; g <= 1.0f; g += 0.125f)
      for (float b = 0; b <= 1.0f; b += 0.125f) {
        const Color c{r, g, b, 1};
        // The better of pure black and pure white never drops below the square root of 21, about
        // 4.58, so the bound leaves little room for a tinted ink.
        EXPECT_GE(content::contrastRatio(content::inkOn(c), c), 4.5f) << r << " " << g << " " << b;
      }
}

}  // namespace
}  // namespace party
