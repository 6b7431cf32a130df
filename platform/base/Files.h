#pragma once
// Small files written whole or not at all, and read whole.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/base/Result.h"

namespace party {

// Writes a temporary file beside the target, flushes it to disk, renames it over the target
// and flushes the folder: a crash or a full disk leaves the old file or the new one, whole.
Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
// Takes away the temporary files a killed writer of path left beside it. Only those older than
// minAge: a younger one may belong to a writer still at work. Returns how many went.
int removeStaleTemporaries(const std::filesystem::path& path,
                           std::filesystem::file_time_type::duration minAge = std::chrono::minutes(1));
// The whole content of a regular file of at most maxBytes.
Result<std::vector<std::uint8_t>> readSmallFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace party
