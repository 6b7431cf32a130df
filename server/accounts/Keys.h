#pragma once
#include <filesystem>
#include <string>

#include "platform/base/Result.h"

namespace party::accounts {

// The signing keys (raw bytes): identity tokens, and the match tickets the room server signs.
struct Keys {
  std::string identity;
  std::string match;
};

// Reads the keys file (JSON, base64url values), creating it with fresh random keys, readable only
// by its owner, when it is missing. Fails when it is unreadable, malformed, or readable by others.
Result<Keys> loadOrCreateKeys(const std::filesystem::path& file);

}  // namespace party::accounts
