/*
 * Drives the shop and the skin gallery on a headless client: a test sets balances or unlocked
 * skins directly in the controller's interface, clicks buttons by object name, steps frames and
 * reads the interface back. The outcome of a draw is there at once, while the chest and the reveal
 * need frames. Two numberings meet here: shop lists hold 27 skins from 0, gallery and menu lists
 * hold 28 with the default skin at 0, so shop skin 4 is gallery skin 5. Balances are set before
 * the shop opens, because opening it decides which purchase buttons work.
 */
#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "content/client/GameClient.h"
#include "game/match/Multiplayer.h"
#include "game/match/SwipeSkin.h"
#include "game/progress/Rarity.h"
#include "game/progress/SkinCatalog.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiService.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MatchClient.h"

namespace party {
namespace {

// A headless game client on the real scene, created and showing the main menu.
class ShopGallery : public test::MatchClient {
 protected:
  // Clicks the component itself, with no touch position or hit test, so a test can press a button
  // of a screen that is not in front.
  void press(const char* name) { object(name).get<Button>()->click(); }
  AnimationController& screens() { return *object("Canvas").get<AnimationController>(); }
  AnimationController& panels() { return *m().interface().GraficaMenu.CameraUI->get<AnimationController>(); }
  std::string mainCamera() { return app().get<Renderer>().mainCamera()->object().name(); }

  static int active(const std::vector<Ref<SceneObject>>& list) {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& o) { return o->activeSelf(); }));
  }
};

TEST_F(ShopGallery, TheMenuButtonPreparesTheShopAndItsStageReplacesTheMenu) {
  // A gold draw costs 100 coins and a gem draw 30, as later tests show (100 to 0, 59 to 29), so
  // this covers exactly one gold draw and falls one gem short.
  m().interface().Shop.SoldiTotali = 100;
  m().interface().Shop.GemmeTotali = 29;
  EXPECT_FALSE(m().interface().Shop.BottoneCompraOro->interactable);
  press("BottoneShop");
  EXPECT_TRUE(m().interface().Shop.BottoneCompraOro->interactable);
  EXPECT_FALSE(m().interface().Shop.BottoneCompraGemme->interactable);
  EXPECT_TRUE(panels().getBool("Shop"));
  EXPECT_FALSE(screens().getBool("Home"));
  frames(1);
  EXPECT_EQ(mainCamera(), "CameraShop");
  EXPECT_EQ(m().interface().Shop.SoldiTotT->text, "100");
  EXPECT_EQ(m().interface().Shop.NomiSkin, shopSkinNames());

  press("Indietro");
  frames(1);
  EXPECT_TRUE(screens().getBool("Home"));
  EXPECT_EQ(mainCamera(), "CameraUI");
}

// The chest shakes with nothing shown yet and Continue waiting; then it bursts and the drawn
// skin stands there with its name and tier.
TEST_F(ShopGallery, APurchaseShakesItsChestThenRevealsTheModelNameAndTierUntilDismissed) {
  m().interface().Shop.SoldiTotali = 100;
  press("BottoneShop");
  press("BottoneCompraOro");
  // The draw is settled inside the press; the frames that follow only play it out.
  const int drawn = m().interface().Shop.SkinSbloccata;
  const auto tier = static_cast<std::size_t>(tierOfShopSkin(drawn));
  SceneObject& chest = *m().interface().Shop.FxForziere[tier];
  const Vec3 rest = chest.transform().localPosition;
  EXPECT_EQ(m().interface().Shop.SoldiTotT->text, "0");
  EXPECT_TRUE(panels().getBool("ShopCompra"));
  EXPECT_EQ(active(m().interface().Shop.FxForziere), 1);
  EXPECT_TRUE(chest.activeSelf());
  // Keeps the largest offset over 20 frames, because a shaking chest may pass through its rest
  // position on any single one.
  float moved = 0.0f;
  for (int i = 0; i < 20; ++i) {
    frames(1);
    moved = std::max(moved, glm::length(chest.transform().localPosition - rest));
    EXPECT_EQ(active(m().interface().Shop.Skin), 0) << "frame " << i;
    EXPECT_FALSE(m().interface().Shop.NomeSkinSbloccata->enabled());
  }
  EXPECT_GT(moved, 0.01f) << "the chest shakes";

  // This ends 140 frames after the purchase, when the shaking must be over and the result
  // complete.
  frames(120);
  EXPECT_EQ(chest.transform().localPosition, rest);
  EXPECT_EQ(active(m().interface().Shop.Skin), 1);
  EXPECT_TRUE(m().interface().Shop.Skin[static_cast<std::size_t>(drawn)]->activeSelf());
  EXPECT_EQ(m().interface().Shop.NomeSkinSbloccata->text, skinLook(drawn + 1).name);
  EXPECT_TRUE(m().interface().Shop.NomeSkinSbloccata->enabled());
  EXPECT_EQ(m().interface().Shop.NomeSkinSbloccata->color, kRarityTiers[tier].nameColor);
  const UIText& named = *object("Rarita").get<UIText>();
  EXPECT_TRUE(named.enabled());
  EXPECT_EQ(named.text, std::string(tierName(static_cast<int>(tier))) + " skin!");
  // The notice belongs to duplicates, and on a first run no shop skin is owned yet.
  EXPECT_FALSE(m().interface().Shop.AvvisoOro->activeSelf());
  // Both purchase buttons wait for the result to be dismissed.
  EXPECT_FALSE(m().interface().Shop.BottoneCompraOro->interactable);
  EXPECT_FALSE(m().interface().Shop.BottoneCompraGemme->interactable);
  EXPECT_TRUE(m().interface().Shop.SkinSbloccate[static_cast<std::size_t>(drawn)]);

  press("Continua");
  EXPECT_FALSE(panels().getBool("ShopCompra"));
  EXPECT_EQ(active(m().interface().Shop.Skin), 0);
  EXPECT_EQ(active(m().interface().Shop.FxForziere), 0);
  EXPECT_EQ(m().interface().Shop.NomeSkinSbloccata->text, "");
  EXPECT_EQ(m().interface().Shop.SoldiTotali, 0);
  EXPECT_FALSE(m().interface().Shop.BottoneCompraOro->interactable);  // 0 coins no longer cover a draw
}

TEST_F(ShopGallery, ContinuingBeforeTheRevealEndsTheShowWithNothingLeftOnTheStage) {
  m().interface().Shop.SoldiTotali = 100;
  press("BottoneShop");
  press("BottoneCompraOro");
  // Ten frames fall inside the shaking: the test above sees no model during the first 20.
  frames(10);
  press("Continua");
  // Runs past the time of the reveal, so a step still pending after Continue would show up as a
  // model or chest left active.
  frames(120);
  EXPECT_FALSE(panels().getBool("ShopCompra"));
  EXPECT_EQ(active(m().interface().Shop.Skin), 0);
  EXPECT_EQ(active(m().interface().Shop.FxForziere), 0);
}

TEST_F(ShopGallery, ADuplicateShowsTheNoticeOfItsCurrencyAndDismissingRefundsOnce) {
  // With all 27 owned, whatever comes out is a duplicate, so the test does not depend on the draw.
  m().interface().Shop.SkinSbloccate.assign(27, true);
  // 59 - 30 leaves 29, and dismissing gives back 15, which makes 44.
  m().interface().Shop.GemmeTotali = 59;
  press("BottoneShop");
  press("BottoneCompraGemme");
  frames(1);
  EXPECT_FALSE(m().interface().Shop.AvvisoGemme->activeSelf()) << "not before the reveal";
  frames(120);
  EXPECT_TRUE(m().interface().Shop.AvvisoGemme->activeSelf());
  EXPECT_FALSE(m().interface().Shop.AvvisoOro->activeSelf());
  // The price is gone but nothing has come back yet: the refund waits for Continue.
  EXPECT_EQ(m().interface().Shop.GemmeTotT->text, "29");
  press("Continua");
  EXPECT_EQ(m().interface().Shop.GemmeTotali, 44);
  EXPECT_EQ(m().interface().Shop.GemmeTotT->text, "44");
  EXPECT_TRUE(m().interface().Shop.BottoneCompraGemme->interactable);  // the refund covers another draw
}

TEST_F(ShopGallery, TheOddsOfEveryTierAreOnTheShopScreen) {
  press("BottoneShop");
  frames(60);  // the panel has faded in
  const std::vector<OddsLine> lines = shopOddsLines();
  const Rect screen{{0, 0}, glm::vec2(app().get<Renderer>().screenSize())};
  // Starts below zero so that a first line at y = 0 still passes; after that each line must start
  // at a larger y than the one before.
  float above = -1.0f;
  for (const OddsLine& odds : lines) {
    SCOPED_TRACE(odds.tier);
    SceneObject& line = object(("Livello" + std::to_string(odds.tier)).c_str());
    EXPECT_EQ(line.get<UIText>()->text, odds.text);
    EXPECT_EQ(line.get<UIText>()->color, kRarityTiers[static_cast<std::size_t>(odds.tier)].nameColor);
    UiService& ui = app().get<UiService>();
    const std::optional<Rect> at = ui.screenRect(line);
    ASSERT_TRUE(at.has_value());
    EXPECT_TRUE(screen.contains(at->min) && screen.contains(at->max()));
    EXPECT_GT(ui.nodeOf(line)->alpha, 0.99f);
    EXPECT_GT(at->min.y, above) << "in the order of the list";
    above = at->min.y;
  }
  // The four shares add up to 100. Each is looked for in all the lines, without tying it to a
  // tier.
  for (const char* odds : {"79 %", "10 %", "5 %", "6 %"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [odds](const OddsLine& l) {
      return l.text.find(odds) != l.text.npos;
    })) << odds;
}

// What a figure wears: the colours of its parts, in build order.
std::vector<std::tuple<float, float, float>> look(const SceneObject& figure) {
  // Takes direct children only. One without a mesh renderer, and the one named Teca, adds nothing,
  // so neither can make two figures differ; alpha is left out too. The same colours in another
  // order count as another look.
  std::vector<std::tuple<float, float, float>> colours;
  for (const auto& part : figure.children())
    if (const auto* r = part->get<MeshRenderer>(); r && part->name() != "Teca")
      colours.emplace_back(r->material->color.r, r->material->color.g, r->material->color.b);
  return colours;
}

TEST_F(ShopGallery, EachSkinLooksTheSameInTheShopTheGalleryAndTheMenuAndUnlikeEveryOther) {
  ASSERT_EQ(m().interface().Skin.PgSkin.size(), 28u);
  ASSERT_EQ(m().interface().Skin.PgMenuPrincipale.size(), 28u);
  ASSERT_EQ(m().interface().Shop.Skin.size(), 27u);
  std::set<std::vector<std::tuple<float, float, float>>> looks;
  for (std::size_t i = 0; i < 28; ++i) {
    SCOPED_TRACE(i);
    const auto gallery = look(*m().interface().Skin.PgSkin[i]);
    EXPECT_EQ(look(*m().interface().Skin.PgMenuPrincipale[i]), gallery);
    // The default skin is not sold, so index 0 has no shop model; the last, 27, is compared with
    // Shop.Skin[26].
    if (i > 0) {
      EXPECT_EQ(look(*m().interface().Shop.Skin[i - 1]), gallery);
    }
    looks.insert(gallery);
  }
  EXPECT_EQ(looks.size(), 28u);
  // First run: the default skin's figure alone stands on the menu.
  EXPECT_EQ(active(m().interface().Skin.PgMenuPrincipale), 1);
  EXPECT_TRUE(m().interface().Skin.PgMenuPrincipale[0]->activeSelf());
}

TEST_F(ShopGallery, TheArrowsWalkTheRowPastEveryFigureInFront) {
  press("BottoneSkin");
  EXPECT_EQ(m().interface().Skin.SkinSbloccateTesto->text, "skins unlocked 1/28");
  frames(1);
  EXPECT_EQ(mainCamera(), "CameraSkin");
  const Vec3 front = m().interface().Skin.PgSkin[0]->transform().position();
  const Vec3 beside = m().interface().Skin.PgSkin[1]->transform().position();
  EXPECT_FLOAT_EQ(beside.x - front.x, 1.75f);
  EXPECT_FLOAT_EQ(beside.z - front.z, 0.5f);
  EXPECT_FALSE(m().interface().Skin.SkinSinistra->interactable);
  // 27 presses bring figures 1 to 27 in turn to the spot where figure 0 stood. Positions are read
  // without stepping a frame, so the row must move within the press itself.
  for (int i = 1; i < 28; ++i) {
    press("SkinDestra");
    SCOPED_TRACE(i);
    EXPECT_EQ(m().interface().Skin.NumSkin, i);
    const Vec3 now = m().interface().Skin.PgSkin[static_cast<std::size_t>(i)]->transform().position();
    EXPECT_NEAR(glm::length(now - front), 0.0f, 1e-4f);
    EXPECT_EQ(m().interface().Skin.NomeSkin->text, skinLook(i).name);
    EXPECT_FALSE(m().interface().Skin.SelezionaSkin->interactable);  // all locked
  }
  EXPECT_FALSE(m().interface().Skin.SkinDestra->interactable);
  for (int i = 0; i < 27; ++i) press("SkinSinistra");
  EXPECT_EQ(m().interface().Skin.NomeSkin->text, "Man");
  EXPECT_FALSE(m().interface().Skin.SkinSinistra->interactable);
  EXPECT_TRUE(m().interface().Skin.SkinDestra->interactable);
}

TEST_F(ShopGallery, AnUnlockedSkinLosesItsCaseAndSelectingItPutsItOnTheMenuForGood) {
  m().interface().Shop.SkinSbloccate[4] = true;
  press("BottoneSkin");
  EXPECT_EQ(m().interface().Skin.SkinSbloccateTesto->text, "skins unlocked 2/28");
  // PgSkinMat follows the shop numbering. The equality must hold at k = 4 and fail elsewhere,
  // which checks the unlocked case and the 26 locked ones together.
  for (std::size_t k = 0; k < 27; ++k)
    EXPECT_EQ(m().interface().Skin.PgSkinMat[k]->material == m().interface().Skin.MateSkinSbloccata, k == 4) << k;
  for (int i = 0; i < 5; ++i) press("SkinDestra");
  ASSERT_TRUE(m().interface().Skin.SelezionaSkin->interactable);
  press("SelezionaSkin");
  EXPECT_EQ(m().interface().Skin.SkinSel, 5);
  EXPECT_EQ(active(m().interface().Skin.PgMenuPrincipale), 1);
  EXPECT_TRUE(m().interface().Skin.PgMenuPrincipale[5]->activeSelf());

  // The choice is read again after a restart, so it cannot live in memory alone.
  restart();
  EXPECT_EQ(m().interface().Skin.SkinSel, 5);
  EXPECT_EQ(active(m().interface().Skin.PgMenuPrincipale), 1);
  EXPECT_TRUE(m().interface().Skin.PgMenuPrincipale[5]->activeSelf());
}

// What the figure in front is to the player: equipped, locked (and which chest gives it), or
// simply owned.
TEST_F(ShopGallery, TheFigureInFrontIsMarkedEquippedOrLockedWithTheTierThatGivesIt) {
  m().interface().Shop.SkinSbloccate[4] = true;
  press("BottoneSkin");
  const UIText& state = *object("StatoSkin").get<UIText>();
  // Walks the row to the index from either side, then gives the label one frame to follow. The
  // index must lie in 0 to 27, or no press could reach it and the loop would not end.
  const auto at = [&](int index) {
    while (m().interface().Skin.NumSkin < index) press("SkinDestra");
    while (m().interface().Skin.NumSkin > index) press("SkinSinistra");
    frames(1);
    return state.text;
  };
  // Index 0 is worn from the start and 5 was unlocked above; 1, 12, 20 and 27 stand for one locked
  // figure of each tier.
  const std::pair<int, const char*> cases[] = {{0, "Equipped"},
                                               {1, "Locked: in Common chests"},
                                               {5, ""},
                                               {12, "Locked: in Rare chests"},
                                               {20, "Locked: in Epic chests"},
                                               {27, "Locked: in Legendary chests"}};
  for (auto [index, expected] : cases) EXPECT_EQ(at(index), expected) << index;
  // The cases end on 27 and the select button acts on the figure in front, so the row goes back
  // first.
  at(5);
  press("SelezionaSkin");
  EXPECT_EQ(at(5), "Equipped");
  EXPECT_EQ(at(0), "");
}

TEST_F(ShopGallery, SwipingOnTheGalleryScreenStepsOneFigurePerStep) {
  press("BottoneSkin");
  frames(60);  // the panel has faded in and takes presses
  Input& input = app().get<Input>();
  const glm::vec2 start{900, 260};  // open screen, clear of the buttons
  const float step = object("AreaSwipe").get<SwipeSkin>()->DistanzaDrag;
  ASSERT_GT(step, 10.0f);  // a share of the screen height
  input.touchDown(0, start);
  frames(1);
  // The finger moves left in quarter steps up to 2.5 steps. The extra pixel puts k = 4 and k = 8
  // just past a whole step, so rounding cannot decide them; the half step left over moves nothing,
  // which gives 2.
  for (int k = 1; k <= 10; ++k) {
    input.touchMove(0, start - glm::vec2(step * 0.25f * static_cast<float>(k) + 1.0f, 0));
    frames(1);
  }
  input.touchUp(0, start - glm::vec2(step * 2.5f + 1.0f, 0));
  frames(1);
  EXPECT_EQ(m().interface().Skin.NumSkin, 2);
  EXPECT_EQ(m().interface().Skin.NomeSkin->text, skinLook(2).name);
}

// The skin a chest gave is a press away: "Equip" on the reveal puts it on, and the gallery
// opens on it rather than where the row was left.
TEST_F(ShopGallery, TheRevealEquipsTheSkinItGaveAndTheGalleryOpensOnIt) {
  m().interface().Shop.SoldiTotali = 300;
  press("BottoneShop");
  press("BottoneCompraOro");
  const int won = m().interface().Shop.SkinSbloccata + 1;
  frames(60);
  press("Continua");
  frames(30);
  press("BottoneSkin");
  EXPECT_EQ(m().interface().Skin.NumSkin, won);
  EXPECT_EQ(m().interface().Skin.NomeSkin->text, m().interface().Shop.NomiSkin[static_cast<std::size_t>(won - 1)]);
  EXPECT_TRUE(m().interface().Skin.SelezionaSkin->interactable) << "won, not yet worn";
  EXPECT_EQ(m().interface().Skin.SkinSel, 0);
  // Called on the controller directly, this steps one figure left; won is at least 1, so there is
  // room.
  m().SkinSinistra();
  press("BottoneSkin");
  EXPECT_EQ(m().interface().Skin.NumSkin, won - 1) << "only the first opening after the chest moves the row";

  press("BottoneShop");
  press("BottoneCompraOro");
  // SkinSel is still 0 here, so whichever skin this chest gives is not worn yet and Equip must be
  // available.
  const int second = m().interface().Shop.SkinSbloccata + 1;
  frames(60);
  Button& equip = *object("Equipaggia").get<Button>();
  ASSERT_TRUE(equip.interactable);
  equip.click();
  EXPECT_EQ(m().interface().Skin.SkinSel, second);
  EXPECT_FALSE(equip.interactable);
  restart();
  EXPECT_EQ(m().interface().Skin.SkinSel, second) << "kept in the save";
}

}  // namespace
}  // namespace party
