#pragma once
#include <filesystem>
#include <string>

#include "platform/render/Image.h"

namespace party {

struct SaveResult {
  bool ok = false;
  std::string error;  // why not, when not ok
};

SaveResult writePng(const std::filesystem::path& file, const Image& image);

}  // namespace party
