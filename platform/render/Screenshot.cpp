/*
 * Saves an image as a PNG, turning an empty image or a failed write into a Failure.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

namespace party {

Status writePng(const std::filesystem::path& file, const Image& image) {
  if (image.width <= 0 || image.height <= 0) return Failure{"no frame has been drawn"};
  // Four bytes per pixel, rows packed without padding.
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
    return Failure{"cannot write " + file.string()};
  return Done{};
}

}  // namespace party
