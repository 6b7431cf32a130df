/*
 * Checks the widgets in two ways. Sliders and images are first tested as plain values, built
 * without a scene; the remaining tests drive the whole interface with scripted input. Those share
 * a fixture with one button and a click counter: a test queues mouse steps, play() runs frames
 * until the script is used up, and the counter, the tints or the focus show what got through. A
 * script may stop with the mouse still held, and the next one carries on from there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TouchArea.h"
#include "platform/ui/UIText.h"
#include "tests/platform/ui/UiFixture.h"

namespace party {
namespace {

TEST(SliderTest, ValueIsHeldInRangeAndRoundedForWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // Whole numbers round halves away from zero, 4.5 to 5 and -1.5 to -2, and the result still has
  // to fit the range: 10.6 gives 10, not 11. NaN compares false with everything, so a plain clamp
  // could let it through; it must end at the minimum.
  const Case cases[] = {
      {0, 10, false, 4.4f, 4.4f}, {0, 10, false, -3, 0},    {0, 10, false, 12, 10},
      {0, 10, true, 4.4f, 4},     {0, 10, true, 4.5f, 5},   {0, 10, true, 10.6f, 10},
      {0, 5, true, -0.4f, 0},     {-2, 2, true, -1.5f, -2}, {0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    Slider s(c.min, c.max, 0.0f, c.whole);
    s.setValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.expected) << "set " << c.set << " in " << c.min << ".." << c.max;
  }
}

TEST(SliderTest, NotifiesOnlyRealChangesAndReclampsWhenTheRangeMoves) {
  Slider s(0, 10, 8, true);
  std::vector<float> seen;
  s.onValueChanged = [&seen](float v) { seen.push_back(v); };
  s.setValue(8.2f);  // rounds to the value it has
  s.setValue(3);
  // The value 3 no longer fits and drops to 2, which counts as a real change and is reported.
  // Allowing fractions afterwards leaves 2 as it is and reports nothing, and 1.5 is set silently,
  // so the list ends at {3, 2}. The normalized value is then 1.5 / 2 = 0.75.
  s.setMaxValue(2);
  s.setWholeNumbers(false);
  s.setValueWithoutNotify(1.5f);
  EXPECT_EQ(seen, (std::vector<float>{3, 2}));
  EXPECT_FLOAT_EQ(s.value(), 1.5f);
  EXPECT_FLOAT_EQ(s.normalizedValue(), 0.75f);
}

TEST(UIImageTest, FillAmountIsHeldBetweenZeroAndOne) {
  const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-0.1f, 0}, {1.5f, 1},
                                           {1, 1},       {0, 0},     {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (auto [set, expected] : cases) {
    UIImage img;
    img.setFillAmount(set);
    EXPECT_FLOAT_EQ(img.fillAmount(), expected) << set;
  }
}

class Widgets : public test::UiFixture {
 protected:
  Widgets() {
    // Covers x from 150 to 250 and y from 75 to 125; the points used in the tests below are chosen
    // against these edges.
    SceneObject& o = box("Bottone", {200, 100}, {100, 50});
    button = &o.add<Button>([this] { ++clicks; });
    // Gives the new button a frame in the scene before any input reaches it.
    frames(1);
  }
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(Widgets, ButtonRunsItsActionWhenReleasedOverIt) {
  mouse.press({200, 100}).frame().release({210, 105}).frame();
  play();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ButtonPressDraggedOffAndReleasedOutsideDoesNothing) {
  // The press does land on the button, so it is the place of the release that decides against the
  // click.
  mouse.press({200, 100}).drag({600, 600}).release({600, 600}).frame();
  play();
  EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, ButtonThatIsNotInteractableIgnoresPressesAndLooksDisabled) {
  button->interactable = false;
  mouse.press({200, 100}).release({200, 100}).frame();
  play();
  // Calling the action directly is refused too, not just the mouse.
  button->click();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->tint(), button->disabledTint);

  button->interactable = true;
  // The script ends without a release, so the button is still held when its tint is read.
  mouse.press({200, 100});
  play();
  EXPECT_EQ(button->tint(), button->pressedTint);
  mouse.release({200, 100}).frame();
  play();
  EXPECT_EQ(clicks, 1);
}

// Hover, then press, then move away: normal, lighter, darker, normal; a cover or a disabled
// button shows no hover.
TEST_F(Widgets, ButtonLightsUnderTheMouseDarkensWhilePressedAndForgetsTheMouseThatLeft) {
  // Makes a script step that moves the mouse without pressing. The point is captured by value,
  // because the step runs later, inside play().
  const auto hoverAt = [](glm::vec2 at) { return [at](Input& in) { in.hover(at); }; };
  mouse.frame(hoverAt({205, 100}));
  play();
  EXPECT_TRUE(button->hovered());
  EXPECT_EQ(button->tint(), button->hoverTint);
  mouse.press({205, 100});
  play();
  EXPECT_EQ(button->tint(), button->pressedTint);
  mouse.release({205, 100}).frame(hoverAt({600, 600}));
  play();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->tint(), button->normalTint);

  mouse.frame(hoverAt({200, 100})).frame([](Input& in) { in.hover(std::nullopt); });
  play();
  EXPECT_FALSE(button->hovered()) << "the mouse left the window";

  button->interactable = false;
  mouse.frame(hoverAt({200, 100}));
  play();
  EXPECT_EQ(button->tint(), button->disabledTint);
  button->interactable = true;
  // Spans x from 50 to 350 and y from -50 to 250, the whole button and more, so no edge of it is
  // left to hover.
  box("Cover", {200, 100}, {300, 300});
  mouse.frame(hoverAt({201, 101}));
  play();
  EXPECT_FALSE(button->hovered()) << "covered";
}

TEST_F(Widgets, TopmostTargetTakesThePressAndSwallowsIt) {
  box("Cover", {200, 100}, {300, 300});  // drawn after the button, so over it
  mouse.press({200, 100}).release({200, 100}).frame();
  play();
  EXPECT_EQ(clicks, 0);
}

// The keys reach what a click would: a button under a cover takes no focus and no Enter; its own
// caption over it hides nothing.
TEST_F(Widgets, TheKeysPassOverAButtonACoverHidesAndFindItWhenUncovered) {
  SceneObject& caption = scene().create("Label", &button->object());
  UIRect::stretch(caption);
  caption.add<UIImage>(colors::black);
  SceneObject& cover = box("Cover", {200, 100}, {300, 300});
  // Press and release each get a frame of their own, so that the interface sees the key go down
  // before it comes up.
  const auto key = [this](Key k) {
    input->keyDown(k);
    frames(1);
    input->keyUp(k);
    frames(1);
  };
  key(Key::Next);
  key(Key::Confirm);
  EXPECT_EQ(ui->focused(), nullptr);
  EXPECT_EQ(clicks, 0);
  // Next must be pressed again after this: the earlier press found nothing to focus and isn't
  // remembered.
  cover.setActive(false);
  key(Key::Next);
  EXPECT_EQ(ui->focused(), &button->object());
  key(Key::Confirm);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ChildTextsPassPressesToTheButton) {
  SceneObject& label = scene().create("Label", &button->object());
  // The label fills the button, so the press at its centre lands on the text first and has to be
  // passed on to the parent.
  UIRect::stretch(label);
  label.add<UIText>("Play");
  mouse.press({200, 100}).release({200, 100}).frame();
  play();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, WithoutAnEventSystemNothingIsPressed) {
  scene().remove(*scene().find("EventSystem"));
  mouse.press({200, 100}).release({200, 100}).frame();
  play();
  EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, SliderFollowsTheDragAcrossItsTrack) {
  SceneObject& o = scene().create("SliderMusica", canvasObject);
  o.add<UIRect>(glm::vec2(0.0f), glm::vec2(700, 400), glm::vec2(200, 20));  // x from 600 to 800
  Slider& s = o.add<Slider>(0.0f, 10.0f, 0.0f, true);
  frames(1);
  // 742 lies 142 into a track of 200, which is 0.71 of the range or 7.1, rounded to 7.
  mouse.press({650, 400}).drag({742, 400}).frame();
  play();
  EXPECT_FLOAT_EQ(s.value(), 7.0f);
  // The pointer is now 100 past the right end. The slider keeps following a drag that began on it
  // and stops at its maximum.
  mouse.drag({900, 400}).release({900, 400});
  play();
  EXPECT_FLOAT_EQ(s.value(), 10.0f);
}

TEST_F(Widgets, TouchAreaReportsPressAndReleaseWherever) {
  SceneObject& o = scene().create("Swipe", canvasObject);
  o.add<UIRect>(glm::vec2(0.0f), glm::vec2(900, 300), glm::vec2(200, 200));
  TouchArea& area = o.add<TouchArea>();
  std::vector<char> seen;
  area.onDown = [&seen] { seen.push_back('d'); };
  area.onUp = [&seen] { seen.push_back('u'); };
  frames(1);
  // The area spans x from 800 to 1000 and y from 200 to 400, so the release is far outside it. The
  // up call still comes, once, and the drag between adds no call.
  mouse.press({900, 300}).drag({100, 700}).release({100, 700}).frame();
  play();
  EXPECT_EQ(seen, (std::vector<char>{'d', 'u'}));
}

}  // namespace
}  // namespace party
