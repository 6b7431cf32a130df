/*
 * Checks the ads on the final results screen: a rewarded ad that pays the match's coins again or
 * five gems, and an interstitial shown after the balance animation. A button records which reward
 * was asked for and starts the ad; the ad's events then lead the match controller to pay, save and
 * switch both buttons off during its frame. Tests therefore click, run frames until playback ends
 * and events arrive, and only then read balances. An ad must have loaded before it can play, and
 * each showing needs a fresh load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "game/progress/SistemaSalvataggio.h"
#include "game/services/Pubblicita.h"
#include "platform/ads/AdService.h"
#include "platform/scene/Scene.h"
#include "tests/support/AppFixture.h"
#include "tests/support/ChangeState.h"
#include "tests/support/MatchClient.h"

namespace party::test {
namespace {

// One headless client showing the final results of a match that paid 50 coins, its rewarded
// ad loaded.
class PubblicitaTest : public ::testing::Test {
 protected:
  PubblicitaTest() {
    client_ = startedClient(dir_.path());
    Multiplayer& m = *client_.match;
    changeState(m, [&](MatchState& st) { st.LvRound1 = 2; });
    changeState(m, [&](MatchState& st) { st.LvRound2 = 3; });
    changeState(m, [&](MatchState& st) { st.LvRound3 = 7; });  // a match was played: the final results stay up
    // The amount a coin reward pays again: 150 + 50 = 200 in the balance, and "+50" becomes
    // "+100".
    m.interface().Round.SoldiPartita = 50;
    m.interface().Shop.SoldiTotali = 150;
    m.interface().Shop.GemmeTotali = 7;
    // The animated balances start equal to the real ones, so no count-up is running until a test
    // causes one.
    m.interface().Round.SoldiTotAnim = 150.0f;
    m.interface().Round.GemmeTotAnim = 7.0f;
    m.interface().Round.SoldiRoundFinito->text = "+50";
    untilLoaded();
  }

  Multiplayer& m() { return *client_.match; }
  Pubblicita& ads() { return *m().object().get<Pubblicita>(); }
  AdService& service() { return client_.app->get<AdService>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) client_.app->frame();
  }
  // Waits at most 600 frames. A failed ASSERT only leaves this helper, so the failure is recorded
  // but the calling test goes on.
  void untilLoaded() {
    for (int i = 0; i < 600 && !ads().VideoPremio->isLoaded(); ++i) frames(1);
    ASSERT_TRUE(ads().VideoPremio->isLoaded());
  }
  // Until the ad on screen has ended and its events are delivered.
  void untilAdGone() {
    for (int i = 0; i < 2000 && service().playback(); ++i) frames(1);
    ASSERT_EQ(service().playback(), nullptr);
    // Playback ends before its events have been handled; these frames let the reward and the
    // closing reach the game.
    frames(2);
  }
  void watch(Ref<Button> button) {
    button->click();
    ASSERT_NE(service().playback(), nullptr) << "the rewarded ad plays";
    untilAdGone();
  }
  // Closes the ad after 30 frames, before it has played through, so no reward is earned.
  void closeEarly(Ref<Button> button) {
    button->click();
    frames(30);
    service().close();
    frames(2);
  }
  DatiSalvataggio saved() {
    // Reads the record back from disk, so a test sees what was really saved and not the values in
    // memory.
    auto record = SistemaSalvataggio::CaricaDati(*client_.app);
    check(record.has_value(), "the game has saved");
    return *record;
  }
  bool logged(const char* line) const { return client_.app->log().contains(line); }

  TempDir dir_;
  content::GameClient client_;
};

TEST_F(PubblicitaTest, CoinsWatchedToTheEndPayOnceMoreShowTheDoubleAndSave) {
  watch(ads().TastoAdsOro);
  EXPECT_EQ(m().interface().Shop.SoldiTotali, 200);
  EXPECT_EQ(m().interface().Round.SoldiRoundFinito->text, "+100");
  EXPECT_TRUE(ads().AdvVista->activeSelf());
  EXPECT_FALSE(ads().GemmePiu10->activeSelf());
  EXPECT_EQ(saved().Soldi, 200);
  for (const char* line : {"ad pronto", "ad aperta", "ad completata", "ad chiuso completata"})
    EXPECT_TRUE(logged(line)) << line;

  // The balance counts up from the old total to the new one, then stops there.
  frames(200);
  EXPECT_FALSE(m().flags().AdsOroVista);
  EXPECT_EQ(m().interface().Round.SoldiTotRoundFinito->text, "200");
}

TEST_F(PubblicitaTest, GemsWatchedToTheEndPayFiveShowTheGemNoticeAndSave) {
  watch(ads().TastoAdsGemme);
  // 7 + 5 = 12 gems, while the coins stay as they were.
  EXPECT_EQ(m().interface().Shop.GemmeTotali, 12);
  EXPECT_EQ(m().interface().Shop.SoldiTotali, 150);
  EXPECT_TRUE(ads().GemmePiu10->activeSelf());
  EXPECT_TRUE(ads().AdvVista->activeSelf());
  EXPECT_EQ(saved().Gemme, 12);
}

TEST_F(PubblicitaTest, AfterOneRewardBothButtonsAreOffUntilTheMenuComesBack) {
  watch(ads().TastoAdsGemme);
  EXPECT_FALSE(ads().TastoAdsOro->interactable);
  EXPECT_FALSE(ads().TastoAdsGemme->interactable);
  // Waits for a new ad so that the clicks below fail because the buttons are off, not because
  // nothing is loaded.
  untilLoaded();
  ads().TastoAdsOro->click();
  ads().TastoAdsGemme->click();
  EXPECT_EQ(service().playback(), nullptr) << "no second reward can be asked for";

  // Reloading the game is what restores the buttons and hides the notices for the next match.
  m().RicaricaGioco();
  EXPECT_TRUE(ads().TastoAdsOro->interactable);
  EXPECT_TRUE(ads().TastoAdsGemme->interactable);
  EXPECT_FALSE(ads().AdvVista->activeSelf());
  EXPECT_FALSE(ads().GemmePiu10->activeSelf());
}

TEST_F(PubblicitaTest, ClosedEarlyPaysNothingAndTheOtherButtonStillPaysInFull) {
  closeEarly(ads().TastoAdsOro);
  EXPECT_EQ(m().interface().Shop.SoldiTotali, 150);
  // No record exists at all, which also shows that the fixture's setup had not saved anything.
  EXPECT_FALSE(SistemaSalvataggio::CaricaDati(*client_.app).has_value()) << "nothing to save";
  EXPECT_TRUE(ads().TastoAdsOro->interactable);
  EXPECT_TRUE(ads().TastoAdsGemme->interactable);
  // The closing line is logged for an ad closed early as well; only "ad completata" tells that the
  // reward was earned.
  EXPECT_TRUE(logged("ad chiuso completata"));
  EXPECT_FALSE(logged("ad completata"));

  untilLoaded();
  // The abandoned coin request must not linger: this ad has to pay gems only, leaving the coins at
  // 150.
  watch(ads().TastoAdsGemme);
  EXPECT_EQ(m().interface().Shop.SoldiTotali, 150);
  EXPECT_EQ(m().interface().Shop.GemmeTotali, 12);
}

TEST_F(PubblicitaTest, PressedBeforeAnAdHasLoadedShowsNothingAndTheNextLoadedOnePays) {
  ads().CaricaAds();  // a fresh ad takes a moment to load
  ads().TastoAdsOro->click();
  EXPECT_EQ(service().playback(), nullptr);
  // A click with no ad ready must not leave the coin request set, or the gem ad watched below
  // would pay coins too.
  EXPECT_FALSE(ads().Oro);
  untilLoaded();
  watch(ads().TastoAdsGemme);
  EXPECT_EQ(m().interface().Shop.GemmeTotali, 12);
  EXPECT_EQ(m().interface().Shop.SoldiTotali, 150);
}

TEST_F(PubblicitaTest, ARewardWithNeitherFlagTurnsTheButtonsOffAndSavesUnchangedBalances) {
  // Reports a reward directly, with no button pressed, so neither coins nor gems were requested.
  ads().AdVista();
  frames(1);  // the match controller pays in its frame
  EXPECT_FALSE(ads().TastoAdsOro->interactable);
  EXPECT_EQ(m().interface().Shop.SoldiTotali, 150);
  EXPECT_EQ(m().interface().Shop.GemmeTotali, 7);
  EXPECT_EQ(saved().Soldi, 150);
}

TEST_F(PubblicitaTest, FailuresShowTheirNotices) {
  // Shown while another ad plays: the show fails, both ads reload.
  ads().VisVideo();
  ASSERT_NE(service().playback(), nullptr);
  // The rewarded ad has to be ready here, as a click without a loaded one is ignored and would
  // show no notice.
  untilLoaded();
  ads().TastoAdsOro->click();
  frames(2);
  EXPECT_TRUE(logged("ad interrotta"));
  EXPECT_TRUE(ads().AdvStop->activeSelf());
  EXPECT_FALSE(ads().VideoPremio->isLoaded()) << "reloading";

  ads().VideoPremioID.clear();  // a load that cannot succeed
  ads().CaricaAds();
  frames(2);
  EXPECT_TRUE(logged("ad errore"));
  EXPECT_TRUE(ads().AdvErrore->activeSelf());
}

TEST_F(PubblicitaTest, TheInterstitialComesOnlyOnceTheCoinBalanceHasCountedUp) {
  setFlag(m(), &PhaseFlags::PartitaFinita, true);
  changeState(m(), [&](MatchState& st) { st.TempoLivello = 5.0f; });
  m().interface().Round.SoldiTotAnim = 100.0f;  // 50 coins to count: 84 frames at 0.6 a frame
  int countingFrames = 0;
  // The cap of 400 frames keeps a count that never finishes from hanging the test.
  while (m().flags().PartitaFinita && countingFrames < 400) {
    EXPECT_EQ(service().playback(), nullptr) << "no ad while the balance counts up";
    frames(1);
    ++countingFrames;
  }
  // 50 / 0.6 is 83.3, so the count can't be complete before frame 84.
  EXPECT_GE(countingFrames, 84);
  EXPECT_EQ(m().interface().Round.SoldiTotRoundFinito->text, "150");
  // The interstitial starts in the frame after the flag has dropped.
  frames(1);
  ASSERT_NE(service().playback(), nullptr);
  EXPECT_EQ(service().playback()->format(), AdFormat::Interstitial);
}

TEST_F(PubblicitaTest, AnInterstitialNotLoadedYetIsSkippedSilently) {
  // Restarts loading just before the show, so the interstitial is not ready. Unlike a show that
  // fails because another ad is playing, this raises no notice.
  ads().CaricaAds();
  ads().VisVideo();
  frames(1);
  EXPECT_EQ(service().playback(), nullptr);
  EXPECT_FALSE(ads().AdvStop->activeSelf());
  EXPECT_FALSE(ads().AdvErrore->activeSelf());
}

}  // namespace
}  // namespace party::test
