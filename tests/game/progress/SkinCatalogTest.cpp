/*
 * Checks the skin catalogue against the shop's rarity rules: distinct names and looks, odds texts
 * that agree with the real draw, and accessories attached to avatars. Gallery skin 0 is the
 * starting figure and is not sold, so shop skin s is gallery skin s + 1 throughout. The odds test
 * recomputes the chances from tierOfRoll, so changing either the tiers or the texts alone makes it
 * fail.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <tuple>

#include "game/progress/Rarity.h"
#include "game/progress/SaveFormat.h"
#include "game/progress/SkinCatalog.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

TEST(SkinCatalog, EverySkinHasItsOwnNameAndItsOwnLook) {
  std::set<std::string_view> names;
  // Sets drop duplicates, so a full-sized set proves uniqueness. Two skins may share an accessory
  // as long as their accent colours differ.
  std::set<std::tuple<Accessory, float, float, float>> looks;
  for (int i = 0; i < kGallerySkins; ++i) {
    const SkinLook& l = skinLook(i);
    names.insert(l.name);
    looks.insert({l.accessory, l.accent.r, l.accent.g, l.accent.b});
  }
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kGallerySkins));
  EXPECT_EQ(looks.size(), static_cast<std::size_t>(kGallerySkins));
  EXPECT_EQ(skinLook(0).name, "Man");
  EXPECT_EQ(shopSkinNames().size(), static_cast<std::size_t>(kShopSkins));
  EXPECT_EQ(shopSkinNames().front(), skinLook(1).name);
}

TEST(SkinCatalog, TheOddsNameEveryTierWithItsChanceAndSkinsLikeliestFirst) {
  const std::vector<OddsLine> lines = shopOddsLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text.rfind("Common 79 %: Sailor, ", 0), 0u) << lines[0].text;
  EXPECT_EQ(lines[1].text.rfind("Rare 10 %: Pirate, ", 0), 0u) << lines[1].text;
  // The 6 % tier comes before the 5 % one because lines are ordered by chance, not by tier number.
  EXPECT_EQ(lines[2].text, "Legendary 6 %: Golden King, Angel, Dragon");
  EXPECT_EQ(lines[3].text.rfind("Epic 5 %: Wizard, ", 0), 0u) << lines[3].text;
}

// Each line's figure is the share of the shop's own rolls that draw its tier, and its skins are
// the ones that tier can give.
TEST(SkinCatalog, TheOddsShownAreTheShopsOwnDraw) {
  std::array<int, 4> rolls{};
  for (int r = 0; r <= 99; ++r) ++rolls[static_cast<std::size_t>(tierOfRoll(r))];
  // Above any percentage, so the first line passes the ordering check.
  int previous = 101;
  for (const OddsLine& line : shopOddsLines()) {
    // Parses the number after the first space: "Common 79 %: ..." gives 79, as stoi stops at the
    // next space.
    const int shown = std::stoi(line.text.substr(line.text.find(' ') + 1));
    EXPECT_EQ(shown, rolls[static_cast<std::size_t>(line.tier)]) << line.text;
    EXPECT_LE(shown, previous) << "likeliest first: " << line.text;
    previous = shown;
    for (int s = 0; s < kShopSkins; ++s) {
      // A plain substring search over the whole line, so it relies on no skin's name occurring
      // inside another tier's line.
      const bool listed = line.text.find(std::string(skinLook(s + 1).name)) != std::string::npos;
      EXPECT_EQ(listed, tierOfShopSkin(s) == line.tier) << skinLook(s + 1).name << " in " << line.text;
    }
  }
}

TEST(SkinCatalog, AccessoriesAreBuiltUnderTheAvatar) {
  Scene scene;
  SceneObject& plain = scene.create("Pg0");
  // The starting figure wears nothing, which is why the loop below begins at 1.
  addSkinAccessory(plain, 0);
  EXPECT_TRUE(plain.children().empty());
  for (int i = 1; i < kGallerySkins; ++i) {
    SceneObject& avatar = scene.create("Pg" + std::to_string(i));
    addSkinAccessory(avatar, i);
    ASSERT_FALSE(avatar.children().empty()) << i;
    const MeshRenderer* r = avatar.children().front()->get<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->material->color, skinLook(i).accent);
  }
}

}  // namespace
}  // namespace party
