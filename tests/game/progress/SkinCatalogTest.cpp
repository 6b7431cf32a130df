/*
 * Checks the skin catalogue both as data and as scene objects: looks stay distinct, the shop's
 * list starts at the second gallery skin, the odds texts keep their wording, and each skin after
 * the first puts a coloured part under its avatar.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "game/progress/SaveFormat.h"
#include "game/progress/SkinCatalog.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

TEST(SkinCatalog, EverySkinHasItsOwnNameAndItsOwnLook) {
  std::set<std::string_view> names;
  // A set drops duplicates, so two skins sharing both accessory and accent would leave it smaller
  // than kGallerySkins. The same accessory in another colour still counts as a look of its own.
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

TEST(SkinCatalog, TheOddsNameEveryTierWithItsChanceAndSkins) {
  const std::vector<std::string> lines = shopOddsLines();
  ASSERT_EQ(lines.size(), 4u);
  // rfind() with position 0 can match only at the start, so these are prefix checks and the later
  // skins of the first three tiers may change freely. The chances add up: 79 + 10 + 5 + 6 = 100.
  EXPECT_EQ(lines[0].rfind("Common 79 %: Sailor, ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Rare 10 %: Pirate, ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("Epic 5 %: Wizard, ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "Legendary 6 %: Golden King, Angel, Dragon");
}

TEST(SkinCatalog, AccessoriesAreBuiltUnderTheAvatar) {
  Scene scene;
  SceneObject& plain = scene.create("Pg0");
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
