/*
 * Declares the call that saves an image as a PNG.
 */
#pragma once
#include <filesystem>

#include "platform/base/Result.h"
#include "platform/render/Image.h"

namespace party {

Status writePng(const std::filesystem::path& file, const Image& image);

}  // namespace party
