/*
 * Checks the interface scale from the slider to the saved file: moving the slider changes the
 * factor the UI service reports, and a second client on the same directory starts with it. The
 * file is then tested alone, with texts written by hand and one saved factor. A refused or absent
 * text loads as 1.0.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/client/GameClient.h"
#include "content/screens/InterfaceScaleFile.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

Slider& scaleSlider(content::GameClient& c) {
  SceneObject* o = c.app->scene().find("Slider5");
  check(o && o->get<Slider>(), "the settings have the interface scale");
  return *o->get<Slider>();
}

TEST(InterfaceScale, TheSliderScalesTheInterfaceAtOnceAndTheChoiceSurvivesARestart) {
  test::TempDir dir;
  {
    content::GameClient c = test::startedClient(dir.path());
    EXPECT_FLOAT_EQ(c.app->get<UiService>().interfaceScale(), 1.0f);
    // The slider holds the difference from 100 %, so 25 gives a factor of 1.25.
    scaleSlider(c).setValue(25);  // steps of 5 %
    c.app->frame();
    EXPECT_FLOAT_EQ(c.app->get<UiService>().interfaceScale(), 1.25f);
    bool said = false;
    for (const auto& child : c.app->scene().find("Slider5")->parent()->children())
      if (const auto* t = child ? child->get<UIText>() : nullptr) said = said || t->text == "Interface 125 %";
    EXPECT_TRUE(said) << "the caption follows the value";
  }
  // The first client is gone by the end of its block, so this one can know the choice only from
  // the directory.
  content::GameClient again = test::startedClient(dir.path());
  EXPECT_FLOAT_EQ(again.app->get<UiService>().interfaceScale(), 1.25f);
  EXPECT_FLOAT_EQ(scaleSlider(again).value(), 25.0f);
}

TEST(InterfaceScale, AFileThatIsNotAScaleInRangeFallsBackToFullSize) {
  test::TempDir dir;
  Log log("", false);
  const auto file = content::interfaceScalePath(dir.path());
  // A trailing newline is accepted, but 120 is refused once a percent sign follows it; 300 and 50
  // are numbers out of range.
  const std::pair<const char*, float> cases[] = {{"125\n", 1.25f}, {"75", 0.75f}, {"150\n", 1.5f}, {"300\n", 1.0f},
                                                 {"50", 1.0f},     {"big", 1.0f}, {"120 %", 1.0f}, {"", 1.0f}};
  for (auto [text, expected] : cases) {
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_FLOAT_EQ(content::loadInterfaceScale(file, log), expected) << text;
  }
  std::filesystem::remove(file);
  EXPECT_FLOAT_EQ(content::loadInterfaceScale(file, log), 1.0f);
  ASSERT_TRUE(content::saveInterfaceScale(file, 0.85f));
  EXPECT_FLOAT_EQ(content::loadInterfaceScale(file, log), 0.85f);
}

}  // namespace
}  // namespace party
