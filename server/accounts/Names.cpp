#include "server/accounts/Names.h"

#include <algorithm>

namespace party::accounts {

namespace {
constexpr std::size_t kMin = 3;
constexpr std::size_t kMax = 25;

// Code points of valid UTF-8 (shortest form, no surrogates), or -1.
long countCodePoints(std::string_view s) {
  long count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > s.size()) return -1;
    std::uint32_t cp = length == 1 ? c : c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(s[i + k]);
      if ((next >> 6) != 2) return -1;
      cp = (cp << 6) | (next & 0x3f);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return -1;
    if (cp < 0x20 || (cp >= 0x7f && cp < 0xa0)) return -1;  // control characters
    i += length;
  }
  return count;
}
}  // namespace

bool validUserName(std::string_view name) {
  // Spelled out rather than isalnum, which follows the locale.
  return name.size() >= kMin && name.size() <= kMax && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
         });
}

bool validDisplayName(std::string_view name) {
  const long length = countCodePoints(name);
  return length >= static_cast<long>(kMin) && length <= static_cast<long>(kMax) && name.front() != ' ' &&
         name.back() != ' ';
}

std::string nameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace party::accounts
