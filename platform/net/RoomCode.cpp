/*
 * Draws random room codes and checks typed ones against the same alphabet, so a drawn code passes
 * normalizeRoomCode unchanged.
 */
#include "platform/net/RoomCode.h"

#include <cctype>

namespace party {

std::string drawRoomCode(std::mt19937_64& rng) {
  std::uniform_int_distribution<std::size_t> pick(0, kRoomCodeLetters.size() - 1);
  std::string code;
  for (std::size_t i = 0; i < kRoomCodeLength; ++i) code += kRoomCodeLetters[pick(rng)];
  return code;
}

std::optional<std::string> normalizeRoomCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // An eighth letter fails here, too few only after the loop: "acd efgh" gives ACDEFGH, while
    // "ACDB" fails at the B.
    if (kRoomCodeLetters.find(up) == std::string_view::npos || code.size() == kRoomCodeLength) return std::nullopt;
    code += up;
  }
  if (code.size() != kRoomCodeLength) return std::nullopt;
  return code;
}

std::string lettersNotInCodes(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    // Digits and signs are passed over without being reported: "b8ob" gives "BO".
    if (!std::isalpha(static_cast<unsigned char>(c))) continue;
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (kRoomCodeLetters.find(up) == std::string_view::npos && out.find(up) == std::string::npos) out += up;
  }
  return out;
}

}  // namespace party
