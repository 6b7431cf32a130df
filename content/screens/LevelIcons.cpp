/*
 * Draws a small picture for a level out of plain rectangles and circles, added as children of the
 * given object. Positions are offsets from its centre with y downwards, in the units of the
 * 112-unit tile the draw screen fits them into. Shapes are added back to front: the pictures rely
 * on later ones lying over earlier ones, so reordering calls can hide details.
 */
#include "content/screens/LevelIcons.h"

#include <array>

#include "content/art/Palette.h"
#include "content/screens/UiBuild.h"
#include "platform/base/Check.h"
#include "platform/ui/UIImage.h"

namespace party::content {

namespace {

using Shape = UIImage::Shape;

constexpr Color kGold{1.0f, 0.78f, 0.12f, 1};
constexpr Color kDark{0.16f, 0.16f, 0.2f, 1};
constexpr Color kStone{0.55f, 0.57f, 0.62f, 1};
constexpr Color kOrange{1.0f, 0.5f, 0.1f, 1};

void dot(SceneObject& p, glm::vec2 at, glm::vec2 size, Color c, Shape s = Shape::Rectangle) {
  element(p, "Forma", {0.5f, 0.5f}, at, size).add<UIImage>(c, s);
}

void crown(SceneObject& p) {
  dot(p, {0, 18}, {66, 20}, kGold);
  for (float x : {-25.0f, 0.0f, 25.0f}) {
    dot(p, {x, -2}, {14, 26}, kGold);
    dot(p, {x, -20}, {16, 16}, kGold, Shape::Circle);
  }
  dot(p, {0, 18}, {12, 12}, colors::red, Shape::Circle);
}

// The side walls stop short of the top on the left and of the bottom on the right. Those openings,
// 10 units high, are the way in and out, with a dot at either end.
void maze(SceneObject& p) {
  const Color wall{0.1f, 0.5f, 0.55f, 1};
  dot(p, {0, -38}, {80, 6}, wall);
  dot(p, {0, 38}, {80, 6}, wall);
  dot(p, {-37, 8}, {6, 66}, wall);
  dot(p, {37, -8}, {6, 66}, wall);
  dot(p, {-14, -10}, {6, 50}, wall);
  dot(p, {12, 12}, {6, 50}, wall);
  dot(p, {-2, -14}, {24, 6}, wall);
  dot(p, {-30, -32}, {10, 10}, slotColor(1), Shape::Circle);
  dot(p, {28, 30}, {10, 10}, kGold, Shape::Circle);
}

void paint(SceneObject& p) {
  // Index to grid: i % 3 is the column and i / 3 the row, both shifted to -1..1. Steps of 27 with
  // tiles of 23 leave gaps of 4.
  for (int i = 0; i < 9; ++i) {
    const glm::vec2 at{static_cast<float>(i % 3 - 1) * 27.0f, static_cast<float>(i / 3 - 1) * 27.0f};
    // Tiles 3 and 7 stay unpainted. For the rest (i * 5) % 4 equals i % 4, so the colours run
    // through slots 1 to 3: tile 4 takes slot 1, tile 6 slot 3.
    dot(p, at, {23, 23}, i % 4 == 3 ? kStone : slotColor(1 + (i * 5) % 4));
  }
}

void drops(SceneObject& p) {
  dot(p, {0, 38}, {84, 6}, kStone);
  dot(p, {-26, -22}, {20, 20}, kGold, Shape::Circle);
  dot(p, {8, -32}, {16, 16}, kDark, Shape::Circle);
  dot(p, {28, -4}, {16, 16}, colors::cyan, Shape::Circle);
  dot(p, {-6, 8}, {20, 20}, colors::magenta, Shape::Circle);
  dot(p, {-30, 24}, {14, 14}, colors::red, Shape::Circle);
}

void bomb(SceneObject& p) {
  dot(p, {14, -24}, {6, 18}, kStone);
  dot(p, {18, -35}, {16, 16}, kOrange, Shape::Circle);
  dot(p, {18, -35}, {7, 7}, colors::yellow, Shape::Circle);
  // Added after the fuse, whose lowest 4 units it covers, so the two look joined.
  dot(p, {-4, 10}, {58, 58}, kDark, Shape::Circle);
  dot(p, {-17, -3}, {12, 12}, Color{1, 1, 1, 0.7f}, Shape::Circle);
}

void blast(SceneObject& p) {
  for (int i = 0; i < 9; ++i) {
    // The middle tile is left out for the burst, which reaches 23 from the centre and so laps over
    // its neighbours, starting at 15.5.
    if (i == 4) continue;
    dot(p, {static_cast<float>(i % 3 - 1) * 27.0f, static_cast<float>(i / 3 - 1) * 27.0f}, {23, 23}, kStone);
  }
  dot(p, {0, 0}, {46, 46}, kOrange, Shape::Circle);
  dot(p, {0, 0}, {24, 24}, colors::yellow, Shape::Circle);
}

void hexagons(SceneObject& p) {
  const Color tile{0.55f, 0.35f, 0.85f, 1};
  const std::array<glm::vec2, 7> at{glm::vec2{-25, -22}, glm::vec2{0, -22},  glm::vec2{25, -22}, glm::vec2{-12, 0},
                                    glm::vec2{12, 0},    glm::vec2{-25, 22}, glm::vec2{25, 22}};
  for (const auto& a : at) dot(p, a, {24, 24}, tile, Shape::Circle);
  // The tile missing from the middle of the bottom row, smaller, paler and 8 units lower, as if
  // falling.
  dot(p, {0, 30}, {16, 16}, Color{0.55f, 0.35f, 0.85f, 0.35f}, Shape::Circle);
}

void ball(SceneObject& p) {
  dot(p, {0, 0}, {84, 64}, Color{0.2f, 0.6f, 0.3f, 1});
  // One goal per slot: left 1, right 2, top 3, bottom 4.
  dot(p, {-40, 0}, {8, 28}, slotColor(1));
  dot(p, {40, 0}, {8, 28}, slotColor(2));
  dot(p, {0, -30}, {28, 8}, slotColor(3));
  dot(p, {0, 30}, {28, 8}, slotColor(4));
  dot(p, {6, 4}, {24, 24}, colors::white, Shape::Circle);
}

void walls(SceneObject& p) {
  const Color brick{0.8f, 0.35f, 0.2f, 1};
  dot(p, {0, 0}, {84, 84}, Color{0.3f, 0.32f, 0.38f, 1});
  // Each wall is two pieces with a gap to slip through.
  const std::array<float, 3> gaps{-18.0f, 20.0f, -4.0f};
  for (int row = 0; row < 3; ++row) {
    const float y = -26.0f + 26.0f * static_cast<float>(row);
    const float g = gaps[static_cast<std::size_t>(row)];
    // The gap is 24 wide around g, and the pieces fill the rest of the 84. For g = -18 they are 12
    // and 48 wide, leaving -30 to -6 open. Both widths stay positive while g is between -30 and
    // 30.
    const float leftWidth = g - 12.0f + 42.0f, rightWidth = 42.0f - (g + 12.0f);
    dot(p, {-42.0f + leftWidth / 2, y}, {leftWidth, 10}, brick);
    dot(p, {42.0f - rightWidth / 2, y}, {rightWidth, 10}, brick);
  }
}

}  // namespace

void addLevelIcon(SceneObject& parent, int level) {
  // Indexed by level, so the order must match the names and guides of the draw screen.
  static constexpr std::array<void (*)(SceneObject&), 9> kIcons{crown, maze,     paint, drops, bomb,
                                                                blast, hexagons, ball,  walls};
  check(level >= 0 && level < 9, "a level icon for a level out of 0..8");
  kIcons[static_cast<std::size_t>(level)](parent);
}

}  // namespace party::content
