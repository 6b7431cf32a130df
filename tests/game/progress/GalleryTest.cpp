/*
 * Drives the skin gallery through its arrow and select methods and checks figures, names, colours,
 * buttons and the saved choice. The gallery has 28 figures for 27 shop skins: figure 0 is open
 * from the start and has no shop flag, and figure i stands for shop entry i - 1. Names, locked
 * looks and the right to select all follow that shift by one, so most index arithmetic here comes
 * from it.
 */
#include <gtest/gtest.h>

#include "game/progress/SaveFile.h"
#include "tests/game/progress/ProgressScene.h"

namespace party {
namespace {

class GalleryTest : public test::ProgressScene {
 protected:
  // Steps one figure at a time, as a player would, so each step refreshes the name, the colour and
  // the buttons. The index must lie in 0..27: the arrows do nothing past the ends, and the loop
  // would never finish.
  void browseTo(int index) {
    while (m->interface().Skin.NumSkin < index) m->SkinDestra();
    while (m->interface().Skin.NumSkin > index) m->SkinSinistra();
  }
  Vec3 figure(int i) { return m->interface().Skin.PgSkin[static_cast<std::size_t>(i)]->transform().position(); }
};

TEST_F(GalleryTest, TheCountAndTheLooksFollowTheUnlockedSkins) {
  m->ControlloSkinSbloccate();
  // No flag is set yet, so the 1 is figure 0.
  EXPECT_EQ(m->interface().Skin.SkinSbloccateTesto->text, "skins unlocked 1/28");
  for (const Ref<MeshRenderer>& r : m->interface().Skin.PgSkinMat) EXPECT_EQ(r->material, bloccata);

  // Three flags and figure 0 make 4. The materials use the shop's index, so entry 13 is the look
  // of figure 14.
  for (int i : {0, 13, 26}) m->interface().Shop.SkinSbloccate[static_cast<std::size_t>(i)] = true;
  m->ControlloSkinSbloccate();
  EXPECT_EQ(m->interface().Skin.SkinSbloccateTesto->text, "skins unlocked 4/28");
  EXPECT_EQ(m->interface().Skin.PgSkinMat[13]->material, m->interface().Skin.MateSkinSbloccata);
  EXPECT_EQ(m->interface().Skin.PgSkinMat[12]->material, bloccata);

  m->interface().Shop.SkinSbloccate.assign(kShopSkins, true);
  m->ControlloSkinSbloccate();
  EXPECT_EQ(m->interface().Skin.SkinSbloccateTesto->text, "skins unlocked 28/28");
  EXPECT_FALSE(m->interface().Skin.SelezionaSkin->interactable);  // the figure in front is the selected one
}

TEST_F(GalleryTest, BrowsingMovesTheRowAndBringsTheNewFigureForward) {
  m->SkinDestra();
  EXPECT_EQ(m->interface().Skin.NumSkin, 1);
  // Figure i stands at x = 1.75 * (i - NumSkin), so with NumSkin 1 figure 2 is at 1.75. Only the
  // figure in front has z = -0.5.
  EXPECT_EQ(figure(0), Vec3(-1.75f, 0.0f, 0.0f));
  EXPECT_EQ(figure(1), Vec3(0.0f, 0.0f, -0.5f));
  EXPECT_EQ(figure(2), Vec3(1.75f, 0.0f, 0.0f));
  EXPECT_TRUE(m->interface().Skin.SkinSinistra->interactable);
  EXPECT_EQ(m->interface().Skin.NomeSkin->text, "Skin0");
  m->SkinSinistra();
  EXPECT_EQ(figure(0), Vec3(0.0f, 0.0f, -0.5f));
  EXPECT_EQ(figure(1), Vec3(1.75f, 0.0f, 0.0f));
}

TEST_F(GalleryTest, TheArrowsStopAtBothEndsOfTheRow) {
  browseTo(27);
  EXPECT_FALSE(m->interface().Skin.SkinDestra->interactable);
  m->SkinDestra();  // past the end: nothing
  EXPECT_EQ(m->interface().Skin.NumSkin, 27);
  // Figure 27 began at 27 * 1.75 = 47.25. These numbers are exact in binary, so the position can
  // be compared without a tolerance.
  EXPECT_EQ(figure(27), Vec3(0.0f, 0.0f, -0.5f));
  m->SkinSinistra();
  EXPECT_TRUE(m->interface().Skin.SkinDestra->interactable);

  // Moves the selection away from figure 0, so that the select button has a reason to be enabled
  // there.
  m->interface().Skin.SkinSel = 5;
  browseTo(0);
  EXPECT_FALSE(m->interface().Skin.SkinSinistra->interactable);
  EXPECT_EQ(m->interface().Skin.NomeSkin->text, "Man");
  EXPECT_TRUE(m->interface().Skin.SelezionaSkin->interactable);  // another skin is selected
  m->SkinSinistra();
  EXPECT_EQ(m->interface().Skin.NumSkin, 0);
  EXPECT_EQ(figure(0), Vec3(0.0f, 0.0f, -0.5f));
  // Writing the field refreshes no button, so the test steps away and back to have it worked out
  // again.
  m->interface().Skin.SkinSel = 0;
  browseTo(1);
  browseTo(0);
  EXPECT_FALSE(m->interface().Skin.SelezionaSkin->interactable);
}

// The cases sit on both sides of each change of colour: white to 11, cyan from 12 to 19, magenta
// from 20 to 24, yellow from 25.
TEST_F(GalleryTest, NamesAreColouredByRarity) {
  // Back and forth, so each colour replaces another.
  const std::pair<int, Color> cases[] = {{12, colors::cyan},   {11, colors::white},  {20, colors::magenta},
                                         {19, colors::cyan},   {25, colors::yellow}, {24, colors::magenta},
                                         {27, colors::yellow}, {1, colors::white}};
  for (auto [index, colour] : cases) {
    browseTo(index);
    EXPECT_EQ(m->interface().Skin.NomeSkin->color, colour) << index;
    EXPECT_EQ(m->interface().Skin.NomeSkin->text, "Skin" + std::to_string(index - 1));
  }
  browseTo(2);
  m->SkinSinistra();  // to index 1, in white
  // No rarity in the cases uses red, so finding it afterwards proves that the step wrote no
  // colour.
  m->interface().Skin.NomeSkin->color = colors::red;
  m->SkinSinistra();
  EXPECT_EQ(m->interface().Skin.NomeSkin->text, "Man");
  EXPECT_EQ(m->interface().Skin.NomeSkin->color, colors::red);  // "Man" keeps the colour the text has
}

TEST_F(GalleryTest, OnlyUnlockedSkinsOtherThanTheSelectedOneCanBeChosen) {
  // Flag 2 opens figure 3; figure 2 depends on flag 1 and stays locked.
  m->interface().Shop.SkinSbloccate[2] = true;
  browseTo(2);
  EXPECT_FALSE(m->interface().Skin.SelezionaSkin->interactable);  // locked
  browseTo(3);
  EXPECT_TRUE(m->interface().Skin.SelezionaSkin->interactable);
  // The fixture creates every menu figure inactive. One is switched on here so that the loop below
  // can see the selection switch it off.
  m->interface().Skin.PgMenuPrincipale[0]->setActive(true);
  m->SelezionaSkin();
  EXPECT_EQ(m->interface().Skin.SkinSel, 3);
  EXPECT_FALSE(m->interface().Skin.SelezionaSkin->interactable);
  for (int i = 0; i < kGallerySkins; ++i)
    EXPECT_EQ(m->interface().Skin.PgMenuPrincipale[static_cast<std::size_t>(i)]->activeSelf(), i == 3) << i;
  // Selecting saves at once; the test makes no call to Salva.
  EXPECT_EQ(readSaveFile(savePath()).value().SkinSel, 3);
  browseTo(4);
  browseTo(3);
  EXPECT_FALSE(m->interface().Skin.SelezionaSkin->interactable);  // already selected
}

}  // namespace
}  // namespace party
