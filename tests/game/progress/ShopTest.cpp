/*
 * Checks the skin shop: rarity tiers, the buy buttons, purchases with coins or gems, and the
 * half-price refund for a skin already owned. Balances, ownership flags and warnings live in the
 * controller's Shop interface, shared by the purchase methods and the AnimazioneUI refund panel. A
 * purchase deducts the price, draws a tier and then a skin, and records whether the skin was
 * already owned; a later VerificaSkinGiàPresa call reads that record to pay back. Tests therefore
 * set balances and ownership first, buy, and only then ask for the refund.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/menus/AnimazioneUI.h"
#include "game/progress/Rarity.h"
#include "game/progress/SaveFile.h"
#include "platform/animation/AnimationSystem.h"
#include "tests/game/progress/ProgressScene.h"

namespace party {
namespace {

class ShopTest : public test::ProgressScene {
 protected:
  ShopTest() {
    // The refund panel is a component apart from the controller; assigning ManagerScript lets
    // VerificaSkinGiàPresa reach the balances the tests inspect.
    refund = &scene().create("PannelliMenu").add<AnimazioneUI>();
    refund->ManagerScript = m;
  }
  // Gives the index of the shown object, or -1 when none is shown. A second active entry fails the
  // test without stopping it, and the last one found is returned.
  int activeIndex(const std::vector<Ref<SceneObject>>& list) {
    int found = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) {
        EXPECT_EQ(found, -1) << "more than one is shown";
        found = static_cast<int>(i);
      }
    return found;
  }
  // Makes the next draw predictable whatever the random numbers: with true it must be a duplicate,
  // with false it must be a new skin.
  void ownAll(bool owned) { m->interface().Shop.SkinSbloccate.assign(kShopSkins, owned); }

  AnimazioneUI* refund = nullptr;
};

TEST(Rarity, RollsAtTheTierBoundaries) {
  // Both ends of each band are tried: 21 to 99 is tier 0 (79 rolls), 11 to 20 tier 1 (10), 6 to 10
  // tier 2 (5) and 0 to 5 tier 3 (6). Tier 3 is thus slightly likelier than tier 2.
  const std::pair<int, int> rollToTier[] = {{99, 0}, {21, 0}, {20, 1}, {11, 1}, {10, 2}, {6, 2}, {5, 3}, {0, 3}};
  for (auto [roll, tier] : rollToTier) EXPECT_EQ(tierOfRoll(roll), tier) << roll;
  const std::pair<int, int> skinToTier[] = {{0, 0}, {10, 0}, {11, 1}, {18, 1}, {19, 2}, {23, 2}, {24, 3}, {26, 3}};
  for (auto [skin, tier] : skinToTier) EXPECT_EQ(tierOfShopSkin(skin), tier) << skin;
  int percent = 0;
  for (const RarityTier& t : kRarityTiers) percent += t.percent();
  EXPECT_EQ(percent, 100);
}

TEST_F(ShopTest, PreparingTheShopEnablesWhatTheBalancesCoverAndNeverDisables) {
  // One coin short of the 100 price, but exactly the 30 gems needed, so an exact balance has to
  // count as enough.
  m->interface().Shop.SoldiTotali = 99;
  m->interface().Shop.GemmeTotali = 30;
  // Leftovers of an earlier purchase, which VerificaShop has to clear.
  m->interface().Shop.Skin[3]->setActive(true);
  m->interface().Shop.FxForziere[2]->setActive(true);
  m->interface().Shop.NomeSkinSbloccata->text = "old";
  m->VerificaShop();
  EXPECT_FALSE(m->interface().Shop.BottoneCompraOro->interactable);
  EXPECT_TRUE(m->interface().Shop.BottoneCompraGemme->interactable);
  EXPECT_EQ(activeIndex(m->interface().Shop.Skin), -1);
  EXPECT_EQ(activeIndex(m->interface().Shop.FxForziere), -1);
  EXPECT_EQ(m->interface().Shop.NomeSkinSbloccata->text, "");
  EXPECT_EQ(m->interface().Shop.SoldiTotT->text, "99");
  EXPECT_EQ(m->interface().Shop.GemmeTotT->text, "30");

  m->interface().Shop.SoldiTotali = 100;
  // With no gems left the gem button still stays on, because VerificaShop only switches buttons
  // on. Only the coin button changes here, at exactly 100.
  m->interface().Shop.GemmeTotali = 0;
  m->VerificaShop();
  EXPECT_TRUE(m->interface().Shop.BottoneCompraOro->interactable);
  EXPECT_TRUE(m->interface().Shop.BottoneCompraGemme->interactable);
}

TEST_F(ShopTest, APurchaseDrawsATierThenASkinInItAndSavesAtOnce) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    ownAll(false);
    m->interface().Shop.SoldiTotali = 100;
    app().random().reseed(seed);
    // A second generator with the same seed predicts the purchase. It must draw in the shop's
    // order, first the 0 to 99 roll and then the skin within the tier's range; an extra or swapped
    // draw in the shop would break the match.
    Random twin(seed);
    const int tier = tierOfRoll(twin.range(0, 99));
    const RarityTier& t = kRarityTiers[static_cast<std::size_t>(tier)];
    const int skin = twin.range(t.firstShopSkin, t.lastShopSkin);

    m->CompraSkinOro();
    EXPECT_EQ(m->interface().Shop.SoldiTotali, 0);
    EXPECT_EQ(m->interface().Shop.SoldiTotT->text, "0");
    EXPECT_EQ(m->interface().Shop.SkinSbloccata, skin);
    EXPECT_EQ(activeIndex(m->interface().Shop.FxForziere), tier);
    EXPECT_EQ(activeIndex(m->interface().Shop.Skin), skin);
    EXPECT_EQ(m->interface().Shop.NomeSkinSbloccata->text, "Skin" + std::to_string(skin));
    EXPECT_EQ(m->interface().Shop.PgSkin->transform().position(), Vec3(-100.0f, -1.0f, 2.5f));
    EXPECT_FALSE(m->interface().Shop.SkinOroGiaPresa);
    EXPECT_FALSE(m->interface().Shop.AvvisoOro->activeSelf());
    // Read back from disk with no frame run since the purchase, so the save has to happen inside
    // CompraSkinOro.
    EXPECT_TRUE(readSaveFile(savePath()).value().SkinSbloccate[static_cast<std::size_t>(skin)]);
    // Hides this purchase's skin and chest effect before the next seed, since activeIndex accepts
    // only one shown entry.
    m->VerificaShop();
  }
}

TEST_F(ShopTest, ADuplicateCostsTheFullPriceAndTheRefundPaysHalf) {
  ownAll(true);
  m->interface().Shop.SoldiTotali = 250;
  m->interface().Shop.GemmeTotali = 40;
  m->CompraSkinOro();
  // 250 - 100 = 150: a duplicate is charged in full, and the 50 comes back only with the refund
  // call, giving 200.
  EXPECT_EQ(m->interface().Shop.SoldiTotali, 150);
  EXPECT_TRUE(m->interface().Shop.SkinOroGiaPresa);
  EXPECT_TRUE(m->interface().Shop.AvvisoOro->activeSelf());
  EXPECT_EQ(m->interface().Shop.SkinSbloccate, std::vector<bool>(kShopSkins, true));
  refund->VerificaSkinGiàPresa();
  EXPECT_EQ(m->interface().Shop.SoldiTotali, 200);
  EXPECT_EQ(m->interface().Shop.SoldiTotT->text, "200");
  EXPECT_EQ(readSaveFile(savePath()).value().Soldi, 200);  // the refund is saved at once

  m->CompraSkinGemme();
  // 40 - 30 = 10 gems, then half the price back makes 25. The coins stay at 200, so the refund
  // follows the currency of the last purchase.
  EXPECT_EQ(m->interface().Shop.GemmeTotali, 10);
  EXPECT_TRUE(m->interface().Shop.AvvisoGemme->activeSelf());
  EXPECT_FALSE(m->interface().Shop.AvvisoOro->activeSelf());
  refund->VerificaSkinGiàPresa();
  EXPECT_EQ(m->interface().Shop.GemmeTotali, 25);
  EXPECT_EQ(m->interface().Shop.GemmeTotT->text, "25");
  EXPECT_EQ(m->interface().Shop.SoldiTotali, 200);
}

TEST_F(ShopTest, TheRefundFollowsOnlyTheLatestPurchase) {
  ownAll(true);
  m->interface().Shop.SoldiTotali = 100;
  m->interface().Shop.GemmeTotali = 30;
  m->CompraSkinOro();
  ASSERT_TRUE(m->interface().Shop.SkinOroGiaPresa);
  // Turns the gem purchase into a new skin, which must also wipe the duplicate mark left by the
  // coin purchase; otherwise the refund below would pay 50 coins.
  ownAll(false);
  m->CompraSkinGemme();  // a new skin
  EXPECT_FALSE(m->interface().Shop.AvvisoOro->activeSelf());
  EXPECT_FALSE(m->interface().Shop.AvvisoGemme->activeSelf());
  refund->VerificaSkinGiàPresa();
  EXPECT_EQ(m->interface().Shop.SoldiTotali, 0);
  EXPECT_EQ(m->interface().Shop.GemmeTotali, 0);
}

TEST_F(ShopTest, BalancesStopAtTheEndsOfTheirRange) {
  ownAll(true);
  // The purchase leaves the maximum minus 110. Each refund call adds 50, so two calls reach the
  // maximum minus 10 and the third would overflow by 40; the balance must stop at the maximum
  // instead.
  m->interface().Shop.SoldiTotali = std::numeric_limits<int>::max() - 10;
  m->CompraSkinOro();
  refund->VerificaSkinGiàPresa();
  refund->VerificaSkinGiàPresa();
  refund->VerificaSkinGiàPresa();
  EXPECT_EQ(m->interface().Shop.SoldiTotali, std::numeric_limits<int>::max());
  // Taking 30 from 5 above the minimum would wrap around, so the balance stops at the minimum. The
  // purchase itself runs whatever the balance is.
  m->interface().Shop.GemmeTotali = std::numeric_limits<int>::min() + 5;
  m->CompraSkinGemme();
  EXPECT_EQ(m->interface().Shop.GemmeTotali, std::numeric_limits<int>::min());
}

TEST_F(ShopTest, TheRefundFindsTheControllerOnManager2) {
  app().add<AnimationSystem>();
  // Unlike the fixture's panel, this one is given no ManagerScript; one frame must be enough for
  // it to find the controller and the animation component on its own object.
  AnimazioneUI& panels = scene().create("Pannelli").add<AnimazioneUI>();
  panels.object().add<AnimationController>();
  frames(1);
  EXPECT_EQ(panels.ManagerScript.get(), m);
  EXPECT_TRUE(panels.Animatore);
}

}  // namespace
}  // namespace party
