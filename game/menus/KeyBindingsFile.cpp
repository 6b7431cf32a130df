/*
 * Loads and saves the key bindings as a small text file in the data directory. KeyBindings itself
 * converts to and from the text, and a load that finds nothing usable returns default-constructed
 * bindings.
 */
#include "game/menus/KeyBindingsFile.h"

#include <string>

#include "game/progress/SaveFile.h"

namespace party {

namespace {
constexpr std::uintmax_t kMaxBytes = 4096;  // four short lines
}

std::filesystem::path keyBindingsPath(const std::filesystem::path& dataDir) {
  return dataDir / "tasti";
}

KeyBindings loadKeyBindings(const std::filesystem::path& file, Log& log) {
  // Given an error code, exists reports a failure by returning false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  const auto bytes = readSmallFile(file, kMaxBytes);
  if (!bytes) {
    log.info("key bindings not read ({}): the default keys are used", bytes.error());
    return {};
  }
  const std::string text(bytes.value().begin(), bytes.value().end());
  if (auto parsed = KeyBindings::parse(text)) return *parsed;
  log.info("key bindings in {} are not valid: the default keys are used", file.string());
  return {};
}

Status saveKeyBindings(const std::filesystem::path& file, const KeyBindings& bindings) {
  const std::string text = bindings.text();
  // The bytes are viewed in place, so text has to outlive the call.
  return writeFileAtomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace party
