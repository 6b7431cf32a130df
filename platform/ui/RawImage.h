#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Graphic.h"

namespace party {

// Pixels the game made itself, 8-bit RGBA rows from the top. Bump version after changing them.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 0;
};

// Shows an image stretched over its rectangle, tinted by its colour.
class RawImage : public Graphic {
 public:
  RawImage() = default;
  explicit RawImage(std::shared_ptr<const Image> image) : texture(std::move(image)) {}

  std::shared_ptr<const Image> texture;
};

}  // namespace party
