/*
 * Starts a client on a temporary folder, changes settings, coins and gems, then checks what
 * reaches the device and the save file. One test reads the result back through a second start; the
 * others read the file through onDisk while the client still runs. Each test has its own folder,
 * so a record found there was written by that test.
 */
#include <gtest/gtest.h>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "game/progress/SistemaSalvataggio.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

TEST(SettingsAndSave, TheScenesSlidersApplyAndSurviveARestart) {
  test::TempDir dir;
  {
    // This scope destroys the first client before the second starts on the same folder, so the
    // values checked after it can only have come through the file.
    content::GameClient c = test::startedClient(dir.path());
    Multiplayer& m = *c.match;
    auto& imp = m.interface().Impostazioni;
    imp.SliderGrafica->setValue(1);
    imp.SliderFPS->setValue(0);
    imp.SliderMusica->setValue(4);
    EXPECT_EQ(c.app->device().qualityLevel(), 1);
    EXPECT_EQ(c.app->device().targetFrameRate(), 30);
    // The slider's 4 becomes a volume of 0.4, yet it is 4 that must come back after the restart.
    EXPECT_FLOAT_EQ(m.interface().Audio.GestioneMusica->get<AudioSource>()->volume(), 0.4f);
    m.interface().Shop.SoldiTotali = 120;
    m.Salva();
  }
  content::GameClient again = test::startedClient(dir.path());
  Multiplayer& m = *again.match;
  EXPECT_EQ(m.interface().Shop.SoldiTotali, 120);
  EXPECT_EQ(m.interface().Shop.SoldiTotT->text, "120");
  EXPECT_FLOAT_EQ(m.interface().Impostazioni.SliderMusica->value(), 4.0f);
  EXPECT_EQ(again.app->device().qualityLevel(), 1);
  EXPECT_EQ(again.app->device().targetFrameRate(), 30);
}

// What the game has on disk, read as the next start would read it.
DatiSalvataggio onDisk(content::GameClient& c) {
  auto record = SistemaSalvataggio::CaricaDati(*c.app);
  check(record.has_value(), "the game has saved");
  return *record;
}

void click(SceneObject* o) {
  check(o && o->get<Button>(), "the scene has the button");
  o->get<Button>()->click();
}

// Each way of leaving something the player changed puts it in the file at once.
TEST(SettingsAndSave, ClosingTheSettingsARefundAndQuittingEachSave) {
  test::TempDir dir;
  content::GameClient c = test::startedClient(dir.path());
  Multiplayer& m = *c.match;

  SceneObject& settings = *c.app->scene().find("Impostazioni");
  const Panel& panel = *settings.get<Panel>();
  panel.controller->setBool(panel.parameter, true);
  c.app->frame();
  m.interface().Impostazioni.SliderMusica->setValue(3);
  c.app->frame();
  EXPECT_FALSE(SistemaSalvataggio::CaricaDati(*c.app).has_value()) << "moving a slider alone does not save";
  click(settings.findChild("Sfondo/Chiudi"));
  c.app->frame();
  EXPECT_FLOAT_EQ(onDisk(c).VolMusica, 3.0f);

  // A duplicate skin's refund.
  m.interface().Shop.SoldiTotali = 0;
  // The balance was just set to 0, so the 50 expected after the click is the refund alone.
  m.interface().Shop.SkinOroGiaPresa = true;
  click(c.app->scene().find("Continua"));
  EXPECT_EQ(m.interface().Shop.SoldiTotali, 50);
  EXPECT_EQ(onDisk(c).Soldi, 50);

  // The window closed.
  m.interface().Shop.GemmeTotali = 9;
  // No frame runs and Salva is not called after this, so the save has to happen inside quit
  // itself.
  c.app->device().quit();
  EXPECT_EQ(onDisk(c).Gemme, 9);
}

TEST(SettingsAndSave, QuittingWithTheBackKeySaves) {
  test::TempDir dir;
  content::GameClient c = test::startedClient(dir.path());
  c.match->interface().Shop.GemmeTotali = 4;
  Input& input = c.app->get<Input>();
  input.keyDown(Key::Back);
  // The limit of 300 frames makes a key that does nothing fail at the assertion below instead of
  // looping forever.
  for (int i = 0; i < 300 && !c.app->device().quitRequested(); ++i) c.app->frame();
  ASSERT_TRUE(c.app->device().quitRequested());
  EXPECT_EQ(onDisk(c).Gemme, 4);
}

}  // namespace
}  // namespace party
