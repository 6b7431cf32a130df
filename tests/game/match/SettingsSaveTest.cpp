#include <gtest/gtest.h>

#include "content/GameClient.h"
#include "game/match/Multiplayer.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

content::GameClient client(const std::filesystem::path& dataDir) {
  content::GameClientOptions o;
  o.app = test::testOptions(dataDir);
  content::GameClient c = content::makeGameClient(std::move(o));
  c.app->frame();  // creation: the save is loaded and applied
  return c;
}

TEST(SettingsAndSave, TheScenesSlidersApplyAndSurviveARestart) {
  test::TempDir dir;
  {
    content::GameClient c = client(dir.path());
    Multiplayer& m = *c.match;
    auto& imp = m.Impostazioni;
    imp.SliderGrafica->setValue(1);
    imp.SliderFPS->setValue(0);
    imp.SliderMusica->setValue(4);
    EXPECT_EQ(c.app->device().qualityLevel(), 1);
    EXPECT_EQ(c.app->device().targetFrameRate(), 30);
    EXPECT_FLOAT_EQ(m.Audio.GestioneMusica->get<AudioSource>()->volume(), 0.4f);
    m.Shop.SoldiTotali = 120;
    m.Salva();
  }
  content::GameClient again = client(dir.path());
  Multiplayer& m = *again.match;
  EXPECT_EQ(m.Shop.SoldiTotali, 120);
  EXPECT_EQ(m.Shop.SoldiTotT->text, "120");
  EXPECT_FLOAT_EQ(m.Impostazioni.SliderMusica->value(), 4.0f);
  EXPECT_EQ(again.app->device().qualityLevel(), 1);
  EXPECT_EQ(again.app->device().targetFrameRate(), 30);
}

}  // namespace
}  // namespace party
