#pragma once
// What each skin is: a name and a small accessory in an accent colour, worn on the character
// shape over the body colour the scene gives it. Gallery index 0 is the default skin.
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace party {

class SceneObject;

enum class Accessory { None, Cap, TopHat, Headband, Ears, Horns, Antenna, Crest, Visor, Halo, Crown, Backpack, Cape };

struct SkinLook {
  std::string_view name;
  Accessory accessory;
  Color accent;
};

// By gallery index 0..27.
const SkinLook& skinLook(int galleryIndex);
// The shop's names by shop skin index 0..26 (NomiSkin).
std::vector<std::string> shopSkinNames();
// "Common", "Rare", "Epic" or "Legendary", by tier 0..3.
const char* tierName(int tier);
// One line per rarity tier for the shop screen, its chance and the skins it holds, the likeliest
// first: the tiers' own order is not their chances' (Legendary's 6 % beats Epic's 5 %).
struct OddsLine {
  int tier;
  std::string text;
};
std::vector<OddsLine> shopOddsLines();

// The character shape's head: a sphere of this diameter centred this high above the avatar's
// origin. Accessories are placed against it.
inline constexpr float kHeadHeight = 1.35f;
inline constexpr float kHeadSize = 0.5f;
// Builds the skin's accessory from primitives under the avatar object (facing +z).
void addSkinAccessory(SceneObject& avatar, int galleryIndex);

}  // namespace party
