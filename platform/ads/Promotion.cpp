/*
 * Builds a new list of title and text pairs on each call; AdSettings uses it as its default, and
 * the ad service cycles through it in this order.
 */
#include "platform/ads/Promotion.h"

namespace party {

std::vector<Promotion> defaultPromotions() {
  return {
      {"28 skins to collect", "Open the shop and unlock skins in four rarity tiers."},
      {"Climb the leaderboard", "Every win against real players counts on the world leaderboard."},
      {"Nine mini-games", "Crowns, bombs, falling tiles and more: three rounds in every match."},
      {"Bring three friends", "Four players in a room make the best matches."},
  };
}

}  // namespace party
