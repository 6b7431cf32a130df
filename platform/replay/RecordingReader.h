#pragma once
#include <filesystem>

#include "platform/base/Result.h"
#include "platform/net/wire/Bytes.h"
#include "platform/replay/Recording.h"

namespace party::replay {

// The whole recording, checked before anything plays: another version, a cut or a damaged file
// is refused with the reason, never half read.
Result<Recording> parseRecording(wire::ByteView file);
Result<Recording> readRecording(const std::filesystem::path& file);

}  // namespace party::replay
