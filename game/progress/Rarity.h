#pragma once
// The shop's rarity tiers: which rolls of 0..99 draw them, which shop skins they hold, and the
// colour the gallery gives their names.
#include <array>

#include "platform/render/Color.h"

namespace party {

struct RarityTier {
  int lowestRoll;
  int highestRoll;
  int firstShopSkin;
  int lastShopSkin;
  Color nameColor;

  int percent() const { return highestRoll - lowestRoll + 1; }
  int skins() const { return lastShopSkin - firstShopSkin + 1; }
};

inline constexpr std::array<RarityTier, 4> kRarityTiers{{
    {21, 99, 0, 10, colors::white},
    {11, 20, 11, 18, colors::cyan},
    {6, 10, 19, 23, colors::magenta},
    {0, 5, 24, 26, colors::yellow},
}};

// The tier of a roll of 0..99.
int tierOfRoll(int roll);
// The tier of a shop skin index 0..26.
int tierOfShopSkin(int shopSkin);

}  // namespace party
