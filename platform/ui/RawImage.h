#pragma once
#include <memory>

#include "platform/render/Image.h"
#include "platform/ui/Graphic.h"

namespace party {

// Shows an image stretched over its rectangle, tinted by its colour.
class RawImage : public Graphic {
 public:
  RawImage() = default;
  explicit RawImage(std::shared_ptr<const Image> image) : texture(std::move(image)) {}

  std::shared_ptr<const Image> texture;
};

}  // namespace party
