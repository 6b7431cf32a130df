/*
 * Both lookups walk kRarityTiers in order and return the index of the tier whose inclusive range
 * holds the number: roll 8 gives 2, shop skin 12 gives 1.
 */
#include "game/progress/Rarity.h"

#include "platform/base/Check.h"

namespace party {

int tierOfRoll(int roll) {
  for (int t = 0; t < static_cast<int>(kRarityTiers.size()); ++t)
    if (roll >= kRarityTiers[t].lowestRoll && roll <= kRarityTiers[t].highestRoll) return t;
  check(false, "a shop roll lies outside 0..99");
  return 0;
}

int tierOfShopSkin(int shopSkin) {
  for (int t = 0; t < static_cast<int>(kRarityTiers.size()); ++t)
    if (shopSkin >= kRarityTiers[t].firstShopSkin && shopSkin <= kRarityTiers[t].lastShopSkin) return t;
  check(false, "a shop skin index lies outside 0..26");
  return 0;
}

}  // namespace party
