#include <gtest/gtest.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/client/Autoplay.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "game/progress/SistemaSalvataggio.h"
#include "game/services/Pubblicita.h"
#include "platform/ads/AdService.h"
#include "tests/support/AppFixture.h"

namespace party {
namespace {

// A whole match against bots, then the ads of its results: the interstitial once the coins have
// counted up, and a rewarded ad watched to its end that pays the match's coins once more.
TEST(AdsFlow, AMatchAgainstBotsShowsTheInterstitialThenPaysTheRewardedAd) {
  test::TempDir dir;
  content::Simulation::Options o;
  o.clients = 1;
  o.seed = 5;
  o.dataDir = dir.path();
  o.levels = {2, 3, 7};  // levels that end on time
  content::Simulation sim(o, wiring::inMemoryRooms());
  Multiplayer& m = sim.match(0);
  App& app = *sim.client(0).app;
  const AdService& service = app.get<AdService>();
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().RicercaGiocatori; }, 10.0));
  // From here on the hands are the test's: nothing presses the return control.
  m.object().get<content::Autoplay>()->setEnabled(false);

  ASSERT_TRUE(sim.runUntil([&] { return m.flags().PartitaFinita; }, 400.0));
  EXPECT_TRUE(m.seats().Bot[Slot(2)] && m.seats().Bot[Slot(3)] && m.seats().Bot[Slot(4)]);
  EXPECT_EQ(service.playback(), nullptr) << "no ad before the coin count-up";
  ASSERT_TRUE(sim.runUntil([&] { return service.playback() != nullptr; }, 60.0));
  EXPECT_FALSE(m.flags().PartitaFinita);
  EXPECT_EQ(service.playback()->format(), AdFormat::Interstitial);
  ASSERT_TRUE(sim.runUntil([&] { return service.playback() == nullptr; }, 10.0));

  Pubblicita& ads = *m.object().get<Pubblicita>();
  ASSERT_TRUE(sim.runUntil([&] { return ads.VideoPremio->isLoaded(); }, 5.0));
  const int before = m.interface().Shop.SoldiTotali;
  const int won = m.interface().Round.SoldiPartita;
  ASSERT_GT(won, 0);
  ads.TastoAdsOro->click();
  ASSERT_NE(service.playback(), nullptr);
  EXPECT_EQ(service.playback()->format(), AdFormat::Rewarded);
  ASSERT_TRUE(sim.runUntil([&] { return m.flags().AdsOroVista; }, 15.0));
  EXPECT_EQ(m.interface().Shop.SoldiTotali, before + won);
  EXPECT_EQ(m.interface().Round.SoldiRoundFinito->text, "+" + std::to_string(2 * won));
  EXPECT_EQ(SistemaSalvataggio::CaricaDati(app)->Soldi, before + won);
  ASSERT_TRUE(sim.runUntil([&] { return !m.flags().AdsOroVista; }, 10.0));
  EXPECT_EQ(m.interface().Round.SoldiTotRoundFinito->text, std::to_string(before + won));
}

}  // namespace
}  // namespace party
