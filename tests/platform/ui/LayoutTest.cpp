/*
 * Checks where interface rectangles land on screen, from the anchor arithmetic of a single
 * rectangle up to drawn text. The first tests need no scene; the rest run on the 1280 x 720
 * fixture, where one canvas unit is one pixel. They ask the interface service for screen
 * rectangles, or measure the vertices it produces. Pressing a button inside a shrunken box ties
 * the drawn position to the one that takes input.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/render/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "tests/platform/ui/UiFixture.h"

namespace party {
namespace {

struct Placement {
  // The inputs of a placement; the line below holds the position and size expected from them.
  glm::vec2 anchorMin, anchorMax, pivot, offset, size;
  glm::vec2 min, extent;
};

TEST(UIRectTest, PlacesAgainstAnchorsPivotAndOffset) {
  const Rect parent{{100, 50}, {400, 200}};
  // For the centred case the anchor point is (100 + 200, 50 + 100) = (300, 150), and half of 100 x
  // 40 is taken off to give (250, 130). When the anchors differ, size is added to the span between
  // them: 400 - 20 = 380 wide in the stretched case.
  const Placement cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130}, {100, 40}},  // centred
      {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 50}, {110, 70}, {50, 50}},                     // top-left corner
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {440, 190}, {50, 50}},                  // bottom-right corner
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 60}, {380, 180}},             // stretched with margins
      {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220}, {400, 30}},                   // a bar along the bottom
  };
  for (const Placement& c : cases) {
    UIRect r;
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.offset = c.offset;
    r.size = c.size;
    const Rect placed = r.place(parent);
    EXPECT_EQ(placed.min, c.min);
    EXPECT_EQ(placed.size, c.extent);
  }
}

TEST(CanvasTest, ScaleFollowsTheScreenBetweenWidthAndHeight) {
  Canvas c;
  EXPECT_FLOAT_EQ(c.scaleFor({1280, 720}), 1.0f);
  EXPECT_FLOAT_EQ(c.scaleFor({2560, 1440}), 2.0f);
  c.matchWidthOrHeight = 0.0f;
  // A match of 0 follows the width alone, 640 / 1280 = 0.5; a match of 1 follows the height alone,
  // 1440 / 720 = 2.
  EXPECT_FLOAT_EQ(c.scaleFor({640, 1440}), 0.5f);
  c.matchWidthOrHeight = 1.0f;
  EXPECT_FLOAT_EQ(c.scaleFor({640, 1440}), 2.0f);
}

class LayoutFixture : public test::UiFixture {};

TEST_F(LayoutFixture, ChildrenNestInsideTheirParentsAndHiddenObjectsAreLeftOut) {
  SceneObject& panel = box("Panel", {640, 360}, {400, 200});
  SceneObject& inner = scene().create("Inner", &panel);
  inner.add<UIRect>(glm::vec2(1.0f), glm::vec2(-10, -10), glm::vec2(20, 20));
  frames(1);
  const auto r = ui->screenRect(inner);
  ASSERT_TRUE(r);
  // The panel ends at (840, 460). The offset puts the centre of the inner box at (830, 450), and
  // half its size takes that to (820, 440).
  EXPECT_EQ(r->min, glm::vec2(820, 440));
  panel.setActive(false);
  EXPECT_FALSE(ui->screenRect(inner));
}

// A fit box lays its contents out at their design size and shrinks them, in proportion, into a
// smaller rectangle; a larger one leaves them as they are. Presses follow what is drawn.
TEST_F(LayoutFixture, FitBoxShrinksItsContentsIntoASmallRectangleAndPressesFollow) {
  SceneObject& holder = box("Holder", {640, 360}, {400, 300});
  // The width needs a factor of 400 / 800 = 0.5 and the height needs none; the smaller factor
  // applies to both axes, so proportions hold.
  holder.add<FitBox>(glm::vec2(800, 300));  // twice too wide: drawn at half size
  SceneObject& corner = scene().create("Corner", &holder);
  corner.add<UIRect>(glm::vec2(1.0f), glm::vec2(-50, -50), glm::vec2(100, 100));
  corner.add<UIImage>(colors::white);
  int clicks = 0;
  corner.add<Button>([&clicks] { ++clicks; });
  frames(1);
  const auto r = ui->screenRect(corner);
  ASSERT_TRUE(r);
  // The holder spans x 440..840, y 210..510; its 800 x 600 units are drawn in 400 x 300 pixels.
  EXPECT_EQ(r->size, glm::vec2(50, 50));
  EXPECT_EQ(r->max(), glm::vec2(840, 510));
  mouse.press({830, 500}).release({830, 500}).frame();
  play();
  EXPECT_EQ(clicks, 1);

  holder.get<FitBox>()->design = {200, 100};
  EXPECT_EQ(ui->screenRect(corner)->size, glm::vec2(100, 100)) << "room enough: nothing shrinks";
}

TEST_F(LayoutFixture, InterfaceScaleGrowsEveryCanvasWithinItsRange) {
  SceneObject& o = box("Box", {100, 100}, {100, 40});
  frames(1);
  // The scale is held between 0.75 and 1.5, so on a box 100 wide 2.0 gives 150 and 0.5 gives 75.
  const std::pair<float, float> cases[] = {{1.0f, 100}, {1.5f, 150}, {0.75f, 75}, {2.0f, 150}, {0.5f, 75}};
  for (auto [set, width] : cases) {
    ui->setInterfaceScale(set);
    EXPECT_FLOAT_EQ(ui->screenRect(o)->size.x, width) << set;
  }
}

// The horizontal extent of everything drawn, in pixels.
std::pair<float, float> drawnSpan(const ImDrawList& list) {
  // The bounds start inverted, so the first vertex sets both; an empty list returns a negative
  // width, which the width check in the text test rejects.
  float lo = 1e9f, hi = -1e9f;
  for (const ImDrawVert& v : list.VtxBuffer) {
    lo = std::min(lo, v.pos.x);
    hi = std::max(hi, v.pos.x);
  }
  return {lo, hi};
}

TEST_F(LayoutFixture, TextSitsWhereItsAlignmentSaysAndHiddenTextDrawsNothing) {
  SceneObject& o = scene().create("Tempo", canvasObject);
  o.add<UIRect>(glm::vec2(0.0f), glm::vec2(640, 360), glm::vec2(400, 100));  // x from 440 to 840
  UIText& text = o.add<UIText>("45", 40.0f);
  frames(1);
  const std::pair<TextAlign, float> cases[] = {
      {TextAlign::Left, 440}, {TextAlign::Center, 640}, {TextAlign::Right, 840}};
  for (auto [align, anchor] : cases) {
    text.alignment = align;
    const auto [lo, hi] = drawnSpan(*ui->buildOverlay(renderer->font()));
    EXPECT_GT(hi - lo, 30.0f);
    EXPECT_LT(hi - lo, 80.0f);
    // The edge that must meet the anchor depends on the alignment: left edge, right edge, or the
    // middle of the two. The tolerance of 3 pixels leaves room for the blank margins around
    // glyphs.
    const float at = align == TextAlign::Left ? lo : align == TextAlign::Right ? hi : (lo + hi) / 2;
    EXPECT_NEAR(at, anchor, 3.0f) << static_cast<int>(align);
  }
  text.setEnabled(false);
  EXPECT_EQ(ui->buildOverlay(renderer->font())->VtxBuffer.Size, 0);
}

}  // namespace
}  // namespace party
