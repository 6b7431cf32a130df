#pragma once
#include <cstdint>
#include <vector>

namespace party {

// Pixels the game made itself, 8-bit RGBA rows from the top. Bump version after changing them.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 0;
};

}  // namespace party
