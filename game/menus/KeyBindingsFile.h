#pragma once
#include <filesystem>

#include "platform/app/Log.h"
#include "platform/base/Result.h"
#include "platform/input/KeyBindings.h"

namespace party {

// The player's keys live in a file of their own beside the save file, which keeps its format.
std::filesystem::path keyBindingsPath(const std::filesystem::path& dataDir);

// The defaults when the file is missing; also when it is unreadable or malformed, with a line
// in the log saying so.
KeyBindings loadKeyBindings(const std::filesystem::path& file, Log& log);
// Replaces the file whole: a crash mid-write leaves the old one.
Status saveKeyBindings(const std::filesystem::path& file, const KeyBindings& bindings);

}  // namespace party
