#pragma once
// Codes of private rooms: seven letters, easy to read aloud and type, from an alphabet without
// look-alikes (no B, I, L, O, S, Z beside 8, 1, 0, 5, 2). Seven, so that 1.28 billion codes under the
// master's budget of wrong names make a sweep for one of many live rooms a matter of days.
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace party {

inline constexpr std::string_view kRoomCodeLetters = "ACDEFGHJKMNPQRTUVWXY";
inline constexpr std::size_t kRoomCodeLength = 7;

std::string drawRoomCode(std::mt19937_64& rng);
// The code as typed, in any case and with spaces, in its canonical form; nothing when it cannot be
// a code.
std::optional<std::string> normalizeRoomCode(std::string_view typed);
// The letters typed that no code has ("B", "BO"), in capitals, each once, in the order typed.
std::string lettersNotInCodes(std::string_view typed);

}  // namespace party
