/*
 * Lays out each preview screen headless and judges it by its node rectangles and colours alone; no
 * picture is compared. ScreenLayout::layoutAt is the way in: it sets window and interface scale on
 * the fixture's client, and the tests then walk the returned nodes. The free helpers sort nodes
 * into drawn, pressable and press-stopping ones, and the walks rely on the nodes coming in drawing
 * order, later ones on top. One test checks bounds and overlaps, one text contrast, and
 * LargerInterface compares one named node per screen between scales.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/art/Palette.h"
#include "content/client/GameClient.h"
#include "content/screens/ScreenPreview.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/TouchArea.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiService.h"
#include "tests/content/PreviewedScreen.h"

namespace party {
namespace {

// Each window is tried at each of the three scales, twelve layouts a screen. The shapes are 4:3,
// 16:9 at two sizes, and an upright window.
const glm::ivec2 kWindows[] = {{800, 600}, {1280, 720}, {2560, 1440}, {720, 1280}};
constexpr float kScales[] = {0.75f, 1.0f, 1.5f};

// Gives the path from the root down, since names such as "Indietro" turn up on several screens.
// Positions and sizes are cut to whole pixels, so 10.7 prints as 10 and an overshoot of less than
// a pixel may not show in the message.
std::string describe(const UiNode& n) {
  std::string path = n.object->name();
  for (const SceneObject* p = n.object->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  const Rect r = n.pixels();
  return path + " at (" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + ") size (" +
         std::to_string(int(r.size.x)) + ", " + std::to_string(int(r.size.y)) + ")";
}

// One visible graphic is enough. A node without any, such as a pure container, is not drawn and so
// may be larger than the window.
bool drawn(const UiNode& n) {
  if (n.alpha <= 0.0f) return false;
  for (const Graphic* g : n.object->getAll<Graphic>())
    if (g->enabled() && g->color.a > 0.0f) {
      // The cast gives null for anything but a text, and such a graphic counts at once; a text
      // counts only when it has words.
      const auto* t = dynamic_cast<const UIText*>(g);
      if (!t || !t->text.empty()) return true;
    }
  return false;
}

// Takes presses: a button, a slider, the joystick; the gallery's whole-screen swipe area lies
// under its buttons on purpose.
bool pressable(const UiNode& n) {
  if (!n.interactive || n.alpha <= 0.0f) return false;
  for (const auto& c : n.object->components()) {
    auto* h = dynamic_cast<const PointerHandler*>(c.get());
    if (h && c->isLive() && h->acceptsPresses() && !dynamic_cast<const TouchArea*>(c.get())) {
      // A handler whose own image is switched off is not there to press.
      const UIImage* image = n.object->get<UIImage>();
      // A handler on an object without any image still counts as pressable; only an image that is
      // present and switched off rules it out.
      return !image || image->enabled();
    }
  }
  return false;
}

// Stops presses: a handler, or a graphic that swallows them.
bool blocks(const UiNode& n) {
  if (!n.interactive || n.alpha <= 0.0f) return false;
  // The graphic's colour is not looked at: a fully transparent one still swallows presses as long
  // as it is a raycast target and the node's own alpha is above zero.
  for (const Graphic* g : n.object->getAll<Graphic>())
    if (g->enabled() && g->raycastTarget) return true;
  return pressable(n);
}

// Allows half a pixel of overhang on each side for rounding. In a window from 0 to 100, a node
// from -0.4 to 100.4 is tested at 0.1 and 99.9 and passes.
bool inside(const Rect& inner, const Rect& outer) {
  return outer.contains(inner.min + 0.5f) && outer.contains(inner.max() - 0.5f);
}

// The nearest object above that draws a background of its own: a control stays on its panel.
const UiNode* backgroundOf(const UiService& ui, const UiNode& n) {
  // Starts at the parent, so a node is never its own background. An ancestor with a transparent or
  // disabled image, or without a node in the layout, is passed over and the search goes on
  // upwards.
  for (const SceneObject* p = n.object->parent(); p; p = p->parent()) {
    const UIImage* image = p->get<UIImage>();
    if (image && image->enabled() && image->color.a > 0.0f)
      if (const UiNode* node = ui.nodeOf(*p)) return node;
  }
  // Null means no panel lies above the node, and the caller then holds it to the window alone.
  return nullptr;
}

bool overlap(const Rect& a, const Rect& b) {
  // Edges may share up to half a pixel: a control ending at 100.3 and one starting at 100 only
  // touch, as 100.5 is not below 100.3.
  constexpr float kTouching = 0.5f;
  return a.min.x + kTouching < b.max().x && b.min.x + kTouching < a.max().x && a.min.y + kTouching < b.max().y &&
         b.min.y + kTouching < a.max().y;
}

class ScreenLayout : public test::PreviewedScreen {
 protected:
  // Window size and scale must both be set before layout() is called, as the rectangles depend on
  // them. They stay set on the client afterwards, so each caller passes both.
  const std::vector<UiNode>& layoutAt(glm::ivec2 window, float scale) {
    client_.app->get<Renderer>().setSilentScreenSize(window);
    UiService& ui = client_.app->get<UiService>();
    ui.setInterfaceScale(scale);
    return ui.layout();
  }
};

TEST_P(ScreenLayout, NothingLeavesTheWindowOrItsPanelAndNoTwoControlsOverlap) {
  for (glm::ivec2 window : kWindows)
    for (float scale : kScales) {
      SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y) + " at " +
                   std::to_string(int(scale * 100)) + " %");
      const Rect screen{{0, 0}, glm::vec2(window)};
      std::vector<const UiNode*> controls;
      for (const UiNode& n : layoutAt(window, scale)) {
        // A pressable node is checked even if it draws nothing, because the player must still be
        // able to reach it.
        if (!drawn(n) && !pressable(n)) continue;
        EXPECT_TRUE(inside(n.pixels(), screen)) << describe(n);
        if (const UiNode* back = backgroundOf(client_.app->get<UiService>(), n)) {
          EXPECT_TRUE(inside(n.pixels(), back->pixels())) << describe(n) << " off " << describe(*back);
        }
        // A panel drawn over controls takes their presses: they are not there for the player.
        if (blocks(n)) std::erase_if(controls, [&n](const UiNode* c) { return inside(c->pixels(), n.pixels()); });
        // Must come after the removal above: a pressable node also blocks and lies inside its own
        // rectangle, so the other order would drop it at once. A control only partly covered stays
        // in the list and can fail the overlap check.
        if (pressable(n)) controls.push_back(&n);
      }
      // Without this, a screen that lost its controls would pass the pair check below with nothing
      // to compare. The three screens named here may have none.
      EXPECT_FALSE(controls.empty() && GetParam() != "results" && GetParam() != "countdown" && GetParam() != "draw");
      for (std::size_t a = 0; a < controls.size(); ++a)
        for (std::size_t b = a + 1; b < controls.size(); ++b)
          EXPECT_FALSE(overlap(controls[a]->pixels(), controls[b]->pixels()))
              << describe(*controls[a]) << " and " << describe(*controls[b]);
    }
}

// Blends top onto an opaque ground; the alpha of under is ignored and the result is opaque, so
// calls can be chained from the back forwards. Black at alpha 0.5 over white gives 0.5 in each
// channel.
Color over(Color top, Color under) {
  const float a = top.a;
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

// Inactive controls are exempt from the contrast rule, as the guidelines have it.
bool onDisabledControl(const SceneObject& o) {
  // Begins with the object itself, then its ancestors, because a button's caption is usually a
  // child of the button.
  for (const SceneObject* p = &o; p; p = p->parent())
    if (const auto* b = p->get<Button>(); b && !b->interactable) return true;
  return false;
}

// Every text against what it stands on: the images drawn before it under its middle, over a 3D
// scene that could be as light or as dark as can be.
TEST_P(ScreenLayout, EveryTextReadsAtLeastFourAndAHalfToOne) {
  const std::vector<UiNode>& nodes = layoutAt({1280, 720}, 1.0f);
  int texts = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& n = nodes[i];
    const UIText* t = n.object->get<UIText>();
    // Texts still fading, with alpha below 1, are left out, as their colours are not the final
    // ones.
    if (!t || !t->enabled() || t->text.empty() || n.alpha < 1.0f || onDisabledControl(*n.object)) continue;
    if (n.object->name().ends_with("Ombra")) continue;  // a shadow, not words to read
    ++texts;
    const glm::vec2 middle = n.pixels().center();
    // 21 to 1, black on white, is the highest contrast there is, so each measured ratio can only
    // lower it.
    float worst = 21.0f;
    // An opaque image under the text hides the backdrop and makes both passes equal; with a
    // translucent one the worse pass decides.
    for (const Color backdrop : {colors::white, Color{0, 0, 0, 1}}) {
      Color under = backdrop;
      for (std::size_t k = 0; k < i; ++k) {
        const UIImage* image = nodes[k].object->get<UIImage>();
        if (image && image->enabled() && nodes[k].pixels().contains(middle))
          under = over(Color{image->color.r, image->color.g, image->color.b, image->color.a * nodes[k].alpha}, under);
      }
      // The plate goes on last, directly behind the letters and over all the images.
      if (t->plate.a > 0.0f) under = over(t->plate, under);
      worst = std::min(worst, content::contrastRatio(over(t->color, under), under));
    }
    EXPECT_GE(worst, 4.5f) << "\"" << t->text << "\" " << describe(n);
  }
  // Keeps the test from passing on a screen where every text was skipped.
  EXPECT_GT(texts, 0);
}

// Above 100 % the interface grows on full-size windows too, not only where it has room to spare.
class LargerInterface : public ScreenLayout {
 protected:
  // Takes the first node with this name. A missing one is reported without stopping the test, and
  // the zero size returned makes the comparisons fail as well.
  glm::vec2 sizeOf(const std::string& name, glm::ivec2 window, float scale) {
    for (const UiNode& n : layoutAt(window, scale))
      if (n.object->name() == name) return n.pixels().size;
    ADD_FAILURE() << name << " not laid out";
    return {};
  }
};

// What each screen is measured by: its main control, or its card.
const std::map<std::string_view, std::string> kMeasured{{"menu", "Play"},
                                                        {"settings", "Sfondo"},
                                                        {"shop", "BottoneCompraOro"},
                                                        {"purchase", "Continua"},
                                                        {"gallery", "Indietro"},
                                                        {"friends", "CreaStanza"},
                                                        {"leaderboard", "SfondoClassifica"},
                                                        {"credits", "Sfondo"},
                                                        {"lobby", "Stop"},
                                                        {"draw", "Striscia"},
                                                        {"countdown", "Guida"},
                                                        {"play", "Punt1"},
                                                        {"pause", "Riprendi"},
                                                        {"results", "Scheda"},
                                                        {"final", "RicaricaGioco"}};

TEST_P(LargerInterface, DrawsTheScreenLargerOnSixteenByNineWindows) {
  const std::string& measured = kMeasured.at(GetParam());
  for (glm::ivec2 window : {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{2560, 1440}}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    const glm::vec2 normal = sizeOf(measured, window, 1.0f);
    const glm::vec2 larger = sizeOf(measured, window, 1.5f);
    // The 5 % margin keeps rounding from passing as growth; a control 200 wide has to exceed 210.
    EXPECT_GT(larger.x, normal.x * 1.05f);
    EXPECT_GT(larger.y, normal.y * 1.05f);
    EXPECT_LT(sizeOf(measured, window, 0.75f).x, normal.x);
  }
  // The whole way: the screen keeps within the room 150 % leaves on a 16:9 window.
  for (glm::ivec2 window : {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    // A control 40 high has to come out close to 60. A ratio well short of 1.5 means the room in
    // the window held the scale back.
    EXPECT_NEAR(sizeOf(measured, window, 1.5f).y / sizeOf(measured, window, 1.0f).y, 1.5f, 0.01f);
  }
}

// Tests belong to the fixture they name, so this suite runs only the LargerInterface test,
// although the class derives from ScreenLayout. The lambda names each run after its screen, which
// must therefore be a valid test name.
INSTANTIATE_TEST_SUITE_P(Screens, LargerInterface, ::testing::ValuesIn(content::kPreviewScreens),
                         [](const auto& p) { return std::string(p.param); });

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(content::kPreviewScreens),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
}  // namespace party
