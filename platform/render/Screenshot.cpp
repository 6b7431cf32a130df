#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

namespace party {

SaveResult writePng(const std::filesystem::path& file, const Image& image) {
  if (image.width <= 0 || image.height <= 0) return {false, "no frame has been drawn"};
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
    return {false, "cannot write " + file.string()};
  return {true, {}};
}

}  // namespace party
