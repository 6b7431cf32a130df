/*
 * Shows and hides sliding panels through bool parameters of an animation controller, and checks
 * when they can be pressed. Each panel is bound to the parameter that bears its name. Both sit at
 * the same place, so the recorded name tells which one took a press.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "tests/platform/ui/UiFixture.h"

namespace party {
namespace {

class Panels : public test::UiFixture {
 protected:
  Panels() {
    controller = &scene().create("CameraUI").add<AnimationController>();
    settings = &panel("Impostazioni", {640, 360});
    shop = &panel("Shop", {640, 360});
    frames(1);
  }
  SceneObject& panel(const std::string& parameter, glm::vec2 centre) {
    SceneObject& o = box(parameter, centre, {400, 300});
    o.add<Panel>(controller, parameter, glm::vec2(0, 720));
    // The name is captured by value because the callback outlives this call.
    o.add<Button>([this, parameter] { pressed = parameter; });
    return o;
  }
  AnimationController* controller = nullptr;
  SceneObject* settings = nullptr;
  SceneObject* shop = nullptr;
  std::string pressed;
};

TEST_F(Panels, BoolParametersShowTheirPanelsAndHideTheOthers) {
  EXPECT_EQ(ui->screenRect(*settings), std::nullopt);
  EXPECT_EQ(ui->screenRect(*shop), std::nullopt);

  controller->setBool("Impostazioni", true);
  frames(2);
  const float half = settings->get<Panel>()->shown();
  EXPECT_GT(half, 0.0f);
  EXPECT_LT(half, 1.0f);
  const auto sliding = ui->screenRect(*settings);
  ASSERT_TRUE(sliding);
  // At rest the top edge is 360 - 150 = 210; a larger y means the panel is still below its place.
  EXPECT_GT(sliding->min.y, 210.0f);  // still coming up from below

  frames(30);
  EXPECT_EQ(ui->screenRect(*settings)->min, glm::vec2(440, 210));
  EXPECT_EQ(ui->screenRect(*shop), std::nullopt);

  controller->setBool("Impostazioni", false);
  frames(30);
  EXPECT_EQ(ui->screenRect(*settings), std::nullopt);
}

TEST_F(Panels, OnlyAFullyShownPanelTakesPresses) {
  controller->setBool("Shop", true);
  // This press plays in the first frames after the parameter is set, while the panel is still
  // sliding; the same press is repeated once 30 more frames have passed.
  mouse.press({640, 360}).release({640, 360});
  play();
  EXPECT_EQ(pressed, "");
  frames(30);
  mouse.press({640, 360}).release({640, 360}).frame();
  play();
  EXPECT_EQ(pressed, "Shop");
}

}  // namespace
}  // namespace party
