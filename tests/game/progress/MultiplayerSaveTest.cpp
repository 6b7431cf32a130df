/*
 * Checks how Carica and Salva carry progress between the save file, the controller's interface and
 * the device. Most tests put a file in place, call Carica and read the sliders, volumes, quality
 * level and frame rate that result. A loaded setting is held to its range before it takes effect,
 * and a volume is a tenth of its setting. A missing or unusable file leads to the first-run path,
 * which leaves money and sliders alone. The last tests cover what a save does to a file that is
 * already there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "game/progress/SaveFile.h"
#include "game/progress/SistemaSalvataggio.h"
#include "platform/notify/Notifier.h"
#include "platform/notify/SilentNotificationBus.h"
#include "tests/game/progress/ProgressScene.h"

namespace party {
namespace {

class MultiplayerSaveTest : public test::ProgressScene {
 protected:
  // Each setting differs from the fixture's starting value (music 3 against 5, frame rate 0
  // against 1), so an assertion cannot pass unless the load took effect. Flag 6 opens gallery
  // figure 7, which makes the selection of 7 an unlocked one.
  DatiSalvataggio stored() {
    DatiSalvataggio r;
    r.Soldi = 340;
    r.Gemme = 17;
    r.SkinSbloccate.assign(kShopSkins, false);
    r.SkinSbloccate[6] = true;
    r.SkinSel = 7;
    r.VolMusica = 3.0f;
    r.VolEffetti = 2.0f;
    r.Grafica = 2.0f;
    r.Ping = 1.0f;
    r.Fps = 0.0f;
    return r;
  }
  void store(const DatiSalvataggio& r) { ASSERT_TRUE(writeSaveFile(savePath(), r)); }
  float musicVolume() { return m->interface().Audio.GestioneMusica->get<AudioSource>()->volume(); }
};

TEST_F(MultiplayerSaveTest, FirstRunShowsTheDefaultSkinAt60FpsAndChangesNothingElse) {
  // Starts at 30 so that the 60 expected below can only come from the load.
  app().device().setTargetFrameRate(30);
  m->interface().Shop.SoldiTotali = 80;
  m->Carica();
  EXPECT_TRUE(m->interface().Skin.PgMenuPrincipale[0]->activeSelf());
  EXPECT_FALSE(m->interface().Skin.PgMenuPrincipale[1]->activeSelf());
  EXPECT_EQ(app().device().targetFrameRate(), 60);
  EXPECT_EQ(m->interface().Shop.SoldiTotali, 80);
  EXPECT_EQ(m->interface().Impostazioni.SliderMusica->value(), 5.0f);
  EXPECT_EQ(musicVolume(), 0.5f);
  // A file that does not exist is a normal first run and must not be logged as a problem.
  EXPECT_FALSE(logged("Save file"));
}

TEST_F(MultiplayerSaveTest, LoadAppliesTheRecordToTheControllerAndTheDevice) {
  store(stored());
  m->Carica();
  EXPECT_EQ(m->interface().Shop.SoldiTotali, 340);
  EXPECT_EQ(m->interface().Shop.GemmeTotali, 17);
  EXPECT_EQ(m->interface().Shop.SkinSbloccate, stored().SkinSbloccate);
  EXPECT_EQ(m->interface().Skin.SkinSel, 7);
  EXPECT_TRUE(m->interface().Skin.PgMenuPrincipale[7]->activeSelf());
  EXPECT_FALSE(m->interface().Skin.PgMenuPrincipale[0]->activeSelf());  // no other figure is touched
  EXPECT_FLOAT_EQ(musicVolume(), 0.3f);
  for (const Ref<AudioSource>& effetto : m->interface().Audio.EffettiSonori) EXPECT_FLOAT_EQ(effetto->volume(), 0.2f);
  EXPECT_EQ(app().device().qualityLevel(), 2);
  // A stored Fps of 0 means 30 frames per second and 1 means 60.
  EXPECT_EQ(app().device().targetFrameRate(), 30);
  EXPECT_EQ(m->interface().Impostazioni.SliderPing->value(), 1.0f);
}

TEST_F(MultiplayerSaveTest, SlidersHoldStoredValuesToTheirRangesBeforeTheyTakeEffect) {
  struct Case {
    float grafica, fps, musica;
    int quality, frameRate;
    float volume;
  };
  // Halves of the quality go to the even level; a frame rate of neither 0 nor 1 leaves it be;
  // a volume past the slider's end plays at the end's volume.
  for (const Case& c : {Case{2.5f, 1.0f, 10.0f, 2, 60, 1.0f}, Case{3.5f, 0.5f, 12.0f, 4, 45, 1.0f},
                        Case{1.5f, 0.0f, 0.0f, 2, 30, 0.0f}}) {
    // 45 is neither of the rates a load can set, so it shows when the rate was left alone.
    app().device().setTargetFrameRate(45);
    DatiSalvataggio r = stored();
    r.Grafica = c.grafica;
    r.Fps = c.fps;
    r.VolMusica = c.musica;
    store(r);
    // The fixture's frame rate slider takes whole numbers only, so a stored 0.5 could not stay 0.5
    // on it.
    m->interface().Impostazioni.SliderFPS->setWholeNumbers(false);
    m->Carica();
    EXPECT_EQ(app().device().qualityLevel(), c.quality) << c.grafica;
    EXPECT_EQ(app().device().targetFrameRate(), c.frameRate) << c.fps;
    EXPECT_FLOAT_EQ(musicVolume(), c.volume) << c.musica;
  }
}

TEST_F(MultiplayerSaveTest, ALoadHoldsEachValueToItsRangeAndLeavesTheFileAsItIs) {
  struct Case {
    float stored, loaded;
    float DatiSalvataggio::*field;
  };
  // The member pointer lets one loop put a bad value into a different field each time. The music
  // value just above 10 shows that even a small excess is cut, and the last case that a value
  // inside the range is kept, not rounded.
  const Case cases[] = {{10.0156f, 10.0f, &DatiSalvataggio::VolMusica}, {-3.0f, 0.0f, &DatiSalvataggio::VolEffetti},
                        {9.0f, 5.0f, &DatiSalvataggio::Grafica},        {3.0f, 1.0f, &DatiSalvataggio::Ping},
                        {-0.5f, 0.0f, &DatiSalvataggio::Fps},           {0.5f, 0.5f, &DatiSalvataggio::Fps}};
  for (const Case& c : cases) {
    DatiSalvataggio r = stored();
    r.*c.field = c.stored;
    // Every case also carries negative money, which must load as 0.
    r.Soldi = -40;
    store(r);
    // The bytes are compared before and after, because the load corrects only the record in memory
    // and must not rewrite the file.
    std::ifstream in(savePath(), std::ios::binary);
    const std::vector<char> before{std::istreambuf_iterator<char>(in), {}};
    const auto loaded = SistemaSalvataggio::CaricaDati(app());
    ASSERT_TRUE(loaded);
    EXPECT_EQ((*loaded).*c.field, c.loaded) << c.stored;
    EXPECT_EQ(loaded->Soldi, 0);
    std::ifstream again(savePath(), std::ios::binary);
    EXPECT_EQ((std::vector<char>{std::istreambuf_iterator<char>(again), {}}), before);
  }
}

TEST_F(MultiplayerSaveTest, ALoadSkipsASliderTheSceneDoesNotHave) {
  store(stored());
  // Without its slider, the stored effects volume of 2 is not applied and the sources keep the
  // fixture's 0.5. Applied, it would give 0.2. The music and the frame rate must still load.
  m->interface().Impostazioni.SliderSuoni.reset();
  m->Carica();
  for (const Ref<AudioSource>& effetto : m->interface().Audio.EffettiSonori) EXPECT_FLOAT_EQ(effetto->volume(), 0.5f);
  EXPECT_FLOAT_EQ(musicVolume(), 0.3f);
  EXPECT_EQ(app().device().targetFrameRate(), 30);
}

// This holds because every value in stored() lies within its range, so the load has nothing to
// correct. A value outside would come back changed and the bytes would differ.
TEST_F(MultiplayerSaveTest, SavingRightAfterALoadWritesTheLoadedFileBack) {
  store(stored());
  std::ifstream in(savePath(), std::ios::binary);
  const std::vector<char> before{std::istreambuf_iterator<char>(in), {}};
  m->Carica();
  m->Salva();
  std::ifstream again(savePath(), std::ios::binary);
  EXPECT_EQ((std::vector<char>{std::istreambuf_iterator<char>(again), {}}), before);
}

TEST_F(MultiplayerSaveTest, AnUnusableFileTakesTheFirstRunPathWithALogLine) {
  std::ofstream(savePath(), std::ios::binary) << "garbage that is no save";
  // Money set beforehand must survive, since there is no usable record to replace it.
  m->interface().Shop.SoldiTotali = 80;
  m->Carica();
  EXPECT_TRUE(logged("Save file not usable, starting as on a first run: the data does not start with a header"));
  EXPECT_EQ(m->interface().Shop.SoldiTotali, 80);
  EXPECT_TRUE(m->interface().Skin.PgMenuPrincipale[0]->activeSelf());
}

TEST_F(MultiplayerSaveTest, AnUnreadableFileIsKeptBesideTheNextSaveAndToldOnceOnScreen) {
  auto& clock = app().add<UtcClock>();
  // A fixed time makes the kept file's name predictable. The sum lies 50101 seconds into a UTC
  // day, which is 13:55:01, the 135501 at the end of the name.
  clock.setSource([] { return std::chrono::system_clock::time_point(std::chrono::seconds(1798119301 + 20 * 60)); });
  // The fixture adds no notifier, so this test brings its own to count the notices.
  auto& notifier = app().add<Notifier>(app(), clock, std::make_unique<SilentNotificationBus>(app()));
  const std::string garbage = "garbage that is no save";
  std::ofstream(savePath(), std::ios::binary) << garbage;
  m->Carica();
  // Writes to the path that held the bad file, so its bytes survive only if they were put aside
  // under another name.
  m->Salva();
  const auto kept = savePath().parent_path() / "salvataggio.unreadable-20261224-135501";
  std::ifstream in(kept, std::ios::binary);
  EXPECT_EQ((std::string{std::istreambuf_iterator<char>(in), {}}), garbage) << "the bad file is kept, byte for byte";
  EXPECT_TRUE(readSaveFile(savePath())) << "and the new save stands beside it";
  EXPECT_TRUE(logged("the file is kept as salvataggio.unreadable-20261224-135501"));
  frames(2);
  ASSERT_EQ(notifier.notices().size(), 1u);
  EXPECT_NE(notifier.notices().front().text.find("salvataggio.unreadable-20261224-135501"), std::string::npos);
  // Now reads the good file just saved, so the count must stay at 1.
  m->Carica();
  frames(2);
  EXPECT_EQ(notifier.notices().size(), 1u) << "a good file after it is read without a word";
}

TEST_F(MultiplayerSaveTest, AFailedSaveIsLoggedAndKeepsTheOldFile) {
  store(stored());
  // One flag short of the 27 a valid record needs. The record must be refused before the file is
  // touched, which is why the old content can still be read back whole.
  m->interface().Shop.SkinSbloccate.resize(26);  // a broken scene: the save would not load again
  m->Salva();
  EXPECT_TRUE(logged("Save failed: the record is not valid: SkinSbloccate holds 26"));
  EXPECT_EQ(readSaveFile(savePath()).value(), stored());
}

}  // namespace
}  // namespace party
