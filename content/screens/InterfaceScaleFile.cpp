/*
 * Turns the interface scale into a whole percentage on disk and back. Loading gives a usable scale
 * whatever the file holds, falling back to 1, while saving reports failure through its Status.
 */
#include "content/screens/InterfaceScaleFile.h"

#include <charconv>
#include <cmath>
#include <string>

#include "game/progress/SaveFile.h"
#include "platform/ui/UiService.h"

namespace party::content {

namespace {
// Ample for three digits and a newline.
constexpr std::uintmax_t kMaxBytes = 16;
}

std::filesystem::path interfaceScalePath(const std::filesystem::path& dataDir) {
  return dataDir / "interfaccia";
}

float loadInterfaceScale(const std::filesystem::path& file, Log& log) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return 1.0f;
  const auto bytes = readSmallFile(file, kMaxBytes);
  if (!bytes) {
    log.info("interface scale not read ({}): 100 % is used", bytes.error());
    return 1.0f;
  }
  const std::string text(bytes.value().begin(), bytes.value().end());
  int percent = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), percent);
  // Nothing or a single newline may follow the number: "125" and "125\n" pass, "125 %" and "12.5"
  // do not.
  const bool rest = end == text.data() + text.size() || std::string(end, text.data() + text.size()) == "\n";
  const float scale = static_cast<float>(percent) / 100.0f;
  if (error != std::errc() || !rest || scale < UiService::kMinInterfaceScale || scale > UiService::kMaxInterfaceScale) {
    log.info("interface scale in {} is not valid: 100 % is used", file.string());
    return 1.0f;
  }
  return scale;
}

Status saveInterfaceScale(const std::filesystem::path& file, float scale) {
  // Rounded rather than cut, so a product just under a whole number does not lose a percent; 1.25
  // is written as "125\n".
  const std::string text = std::to_string(static_cast<int>(std::lround(scale * 100.0f))) + "\n";
  return writeFileAtomically(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace party::content
