#pragma once
#include <filesystem>

#include "platform/app/Log.h"
#include "platform/base/Result.h"

namespace party::content {

// The interface scale lives in a small file of its own beside the save file, as a whole
// percentage ("125"), so the save file keeps its format.
std::filesystem::path interfaceScalePath(const std::filesystem::path& dataDir);

// 1 when the file is missing; also, with a log line, when it is unreadable or out of 75..150.
float loadInterfaceScale(const std::filesystem::path& file, Log& log);
// Replaces the file whole: a crash mid-write leaves the old one.
Status saveInterfaceScale(const std::filesystem::path& file, float scale);

}  // namespace party::content
