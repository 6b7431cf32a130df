#pragma once
#include <string>
#include <vector>

namespace party {

// What an ad shows: one of the game's own promotions.
struct Promotion {
  std::string title;
  std::string text;
};

std::vector<Promotion> defaultPromotions();

}  // namespace party
