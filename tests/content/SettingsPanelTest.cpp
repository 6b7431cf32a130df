/*
 * Drives the settings panel of a headless client and checks that each change gets through to its
 * caption, the device, the key bindings and the keys file. The fixture opens the panel before each
 * test, and start() does so again after a restart, which is how the tests see what was saved.
 * Sliders are set directly, pressed, or moved by simulated keys, while key rows go through
 * chooseKey. Captions are read only after a frame has run, whereas device values and bindings are
 * read straight after the change. The colour limits of the ping are tested without a client.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/client/GameClient.h"
#include "content/screens/SettingsControls.h"
#include "game/match/Multiplayer.h"
#include "game/menus/AnimazioneUI.h"
#include "game/menus/KeyBindingsFile.h"
#include "game/menus/PingConnessione.h"
#include "platform/input/Input.h"
#include "platform/render/Quality.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

// A headless game client on the real scene with the settings panel open.
class SettingsPanel : public test::MatchClient {
 protected:
  void SetUp() override { openSettings(); }

  // Goes through the menu's own opening call, then runs 30 frames before a test touches the panel.
  void openSettings() {
    m().interface().GraficaMenu.CameraUI->get<AnimazioneUI>()->ApriImpostazioni();
    frames(30);
  }
  // The game opened again, on the settings panel.
  void start() {
    // Scene objects found before the restart must not be used after it; the tests fetch them again
    // through object() and m().
    restart();
    openSettings();
  }
  // Finds the caption by the slider it points to, not by name or place.
  std::string caption(const Ref<Slider>& slider) {
    for (auto* c : test::allInChildren<content::SliderCaption>(object("Impostazioni")))
      if (c->slider == slider.get()) return c->object().get<UIText>()->text;
    // A text no case expects, so a slider without a caption fails the comparison with a readable
    // message.
    return "(no caption)";
  }
  // The click makes the row wait for a key, and the frame lets it do so before the key arrives.
  // Whether the key is accepted is left to the caller to check.
  void chooseKey(const char* button, const std::string& name) {
    object(button).get<Button>()->click();
    frames(1);
    key(name);
  }
};

TEST_F(SettingsPanel, EachSliderSaysItsValueOrStateBesideIt) {
  auto& imp = m().interface().Impostazioni;
  struct Case {
    Ref<Slider> slider;
    float value;
    const char* words;
  };
  // Sliders that appear twice show that the caption follows the second value and does not keep the
  // first. The graphics slider is taken at both ends, 0 and 5.
  const std::vector<Case> cases{
      {imp.SliderMusica, 7, "Music 7"},
      {imp.SliderMusica, 0, "Music 0"},
      {imp.SliderSuoni, 5, "Sound effects 5"},
      {imp.SliderGrafica, 0, "Graphics Very Low"},
      {imp.SliderGrafica, 5, "Graphics Ultra"},
      {imp.SliderFPS, 0, "30 fps"},
      {imp.SliderFPS, 1, "60 fps"},
      {imp.SliderPing, 1, "Ping on"},
      {imp.SliderPing, 0, "Ping off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    c.slider->setValue(c.value);
    frames(1);
    EXPECT_EQ(caption(c.slider), c.words);
  }
}

TEST_F(SettingsPanel, FrameRateAndPingAreSwitchesThatAPressFlips) {
  auto& imp = m().interface().Impostazioni;
  EXPECT_TRUE(imp.SliderFPS->toggle && imp.SliderPing->toggle);
  EXPECT_FALSE(imp.SliderMusica->toggle);
  // The starting value is read, not assumed, and 1 - before is then the other state: 0 turns into
  // 1, and 1 into 0.
  const float before = imp.SliderFPS->value();
  // The event is empty and carries no position, so the press flips the switch wherever it lands.
  imp.SliderFPS->pointerDown({});
  EXPECT_EQ(imp.SliderFPS->value(), 1.0f - before);
  // The value before the press decides: from 1 the switch goes to 0 and the cap to 30, from 0 it
  // goes to 1 and the cap to 60.
  EXPECT_EQ(app().device().targetFrameRate(), before == 1.0f ? 30 : 60);
  imp.SliderFPS->pointerDown({});
  EXPECT_EQ(imp.SliderFPS->value(), before);
}

TEST_F(SettingsPanel, QualityAndFrameRateReachTheRendererAndTheFrameCap) {
  auto& imp = m().interface().Impostazioni;
  // No frame runs between setting a slider and reading the device, so the change has to be passed
  // on within setValue.
  imp.SliderGrafica->setValue(0);
  EXPECT_EQ(app().device().qualityLevel(), 0);
  const QualitySettings low = qualitySettings(app().device().qualityLevel());
  imp.SliderGrafica->setValue(5);
  const QualitySettings ultra = qualitySettings(app().device().qualityLevel());
  EXPECT_LT(low.resolutionScale, ultra.resolutionScale);
  // The lowest level has no shadow map at all, not just a smaller one.
  EXPECT_EQ(low.shadowMapSize, 0);
  EXPECT_GT(ultra.shadowMapSize, 0);
  imp.SliderFPS->setValue(0);
  EXPECT_EQ(app().device().targetFrameRate(), 30);
  imp.SliderFPS->setValue(1);
  EXPECT_EQ(app().device().targetFrameRate(), 60);
}

TEST_F(SettingsPanel, ArrowsMoveAFocusedSliderAndEnterFlipsAFocusedSwitch) {
  auto& imp = m().interface().Impostazioni;
  // A middle value leaves room both ways: one step right gives 6, two steps left give 4.
  imp.SliderMusica->setValue(5);
  while (app().get<UiService>().focused() != &imp.SliderMusica->object()) key("Tab");
  key("Right");
  EXPECT_EQ(imp.SliderMusica->value(), 6.0f);
  key("Left");
  key("Left");
  EXPECT_EQ(imp.SliderMusica->value(), 4.0f);
  const float ping = imp.SliderPing->value();
  while (app().get<UiService>().focused() != &imp.SliderPing->object()) key("Tab");
  // Return acts on whatever holds the focus, hence the tabbing to the switch first.
  key("Return");
  EXPECT_EQ(imp.SliderPing->value(), 1.0f - ping);
}

TEST_F(SettingsPanel, AChosenKeyMovesTheAvatarsDirectionAndSurvivesARestart) {
  EXPECT_EQ(object("TastoUp").getInChildren<UIText>()->text, "Up W");
  chooseKey("TastoUp", "I");
  EXPECT_EQ(input().bindings().chosen(Key::Up), "I");
  frames(1);
  EXPECT_EQ(object("TastoUp").getInChildren<UIText>()->text, "Up I");
  // Pressed and released by hand so that the key is still down when keyHeld is read. It is let go
  // before the next part, which would otherwise run with a direction held.
  input().namedKeyDown("I");
  frames(1);
  EXPECT_TRUE(input().keyHeld(Key::Up));
  input().namedKeyUp("I");
  frames(1);

  // Taking another direction's key swaps them.
  chooseKey("TastoDown", "A");
  // Down had S and Left had A. Down takes A and Left gets S in return, so no direction is left
  // without a key and none share one.
  EXPECT_EQ(input().bindings().chosen(Key::Down), "A");
  EXPECT_EQ(input().bindings().chosen(Key::Left), "S");
  // The punch has its row too.
  EXPECT_EQ(object("TastoPunch").getInChildren<UIText>()->text, "Punch J");
  chooseKey("TastoPunch", "K");

  // Everything below comes from what was saved, including the swapped pair.
  start();
  EXPECT_EQ(input().bindings().chosen(Key::Up), "I");
  EXPECT_EQ(input().bindings().chosen(Key::Down), "A");
  EXPECT_EQ(input().bindings().chosen(Key::Left), "S");
  EXPECT_EQ(input().bindings().chosen(Key::Punch), "K");
  frames(1);
  EXPECT_EQ(object("TastoPunch").getInChildren<UIText>()->text, "Punch K");
}

TEST_F(SettingsPanel, KeysWithAJobOfTheirOwnAreRefusedAndEscapeOnlyGivesUpWaiting) {
  // A refused key leaves the old binding in place and is named in the notice.
  chooseKey("TastoLeft", "Return");
  EXPECT_EQ(input().bindings().chosen(Key::Left), "A");
  EXPECT_EQ(object("AvvisoTasti").get<UIText>()->text, "Return keeps its own job: choose another key");

  object("TastoLeft").get<Button>()->click();
  frames(1);
  EXPECT_EQ(object("TastoLeft").getInChildren<UIText>()->text, "Left ...");
  // The 30 frames that follow would give the panel time to close, so finding it open shows that
  // this Escape ended only the waiting.
  key("Escape");
  frames(30);
  EXPECT_EQ(input().bindings().chosen(Key::Left), "A");
  EXPECT_TRUE(m().interface().GraficaMenu.CameraUI->get<AnimationController>()->getBool("Impostazioni"))
      << "still open";
  EXPECT_FALSE(m().backKeyArmed());
  // With no row waiting any more, the same key now closes the panel.
  key("Escape");
  frames(30);
  EXPECT_FALSE(m().interface().GraficaMenu.CameraUI->get<AnimationController>()->getBool("Impostazioni"));
}

TEST_F(SettingsPanel, AKeysFileThatIsNotOneGivesTheDefaultsAndSaysSo) {
  // In turn: two directions only, no key lines at all, one key given twice, and a key that has its
  // own job.
  for (const char* text :
       {"Up=I\nDown=K\n", "garbage", "Up=I\nDown=I\nLeft=J\nRight=L\n", "Up=Escape\nDown=K\nLeft=J\nRight=L\n"}) {
    SCOPED_TRACE(text);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // start() reads it.
    std::ofstream(keyBindingsPath(dir_.path())) << text;
    start();
    EXPECT_EQ(input().bindings(), KeyBindings{});
    EXPECT_TRUE(app().log().contains("the default keys are used"));
  }
}

TEST(PingDisplay, ColoursByTheRoundTrip) {
  // The limits belong to the better colour: 60 is still green and 61 yellow, 120 still yellow and
  // 121 red.
  const std::vector<std::pair<int, Color>> cases{
      {0, colors::green}, {60, colors::green}, {61, colors::yellow}, {120, colors::yellow}, {121, colors::red}};
  for (const auto& [ms, colour] : cases) EXPECT_EQ(pingColour(ms), colour) << ms;
}

TEST_F(SettingsPanel, ThePingTextShowsTheRoundTripWhileShown) {
  SceneObject& ping = *m().interface().Impostazioni.TestoPing;
  auto& text = *ping.get<UIText>();
  frames(1);
  EXPECT_EQ(text.text, "") << "nothing while hidden";
  ping.setActive(true);
  frames(1);
  // Read after the frame that wrote the text and with no frame in between, so both show the same
  // measurement.
  const int ms = app().get<NetClient>().roundTripMs();
  EXPECT_EQ(text.text, std::to_string(ms) + " ms");
  EXPECT_EQ(text.color, pingColour(ms));
  EXPECT_EQ(ping.get<PingConnessione>()->PingMs, ms);
}

}  // namespace
}  // namespace party
