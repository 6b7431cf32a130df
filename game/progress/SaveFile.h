#pragma once
#include <cstdint>
#include <filesystem>

#include "game/progress/DatiSalvataggio.h"
#include "platform/base/Files.h"
#include "platform/base/Result.h"

namespace party {

// A save is a few hundred bytes; anything far larger is not one and is not read into memory.
inline constexpr std::uintmax_t kMaxSaveFileBytes = 1 << 20;

Status writeSaveFile(const std::filesystem::path& path, const DatiSalvataggio& record);
// The record, or why the file is not a usable save (missing, unreadable, malformed, invalid).
Result<DatiSalvataggio> readSaveFile(const std::filesystem::path& path);

}  // namespace party
