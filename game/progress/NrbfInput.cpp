/*
 * Each read goes through take(), which checks the bytes left before pos_ moves, so a failed read
 * leaves the cursor where it was.
 */
#include "game/progress/NrbfInput.h"

namespace party::nrbf {

bool Input::take(std::size_t n) {
  if (!ok()) return false;
  // pos_ stays within the data, so this subtraction cannot wrap, whereas pos_ + n could for a huge
  // n.
  if (n > data_.size() - pos_) {
    fail("the data ends too early");
    return false;
  }
  return true;
}

std::uint8_t Input::u8() {
  return take(1) ? data_[pos_++] : 0;
}

std::uint64_t Input::fixed(std::size_t n) {
  if (!take(n)) return 0;
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(data_[pos_++]) << (8 * i);
  return v;
}

std::string Input::lengthPrefixed() {
  std::uint32_t length = 0;
  for (int i = 0; i < 5; ++i) {
    const std::uint8_t b = u8();
    // The fifth byte carries the top bits of a 31-bit length and nothing more.
    if (i == 4 && b > 0x07) fail("a string length does not fit 31 bits");
    // Low groups come first: bytes 0xAC 0x02 give 0x2C + (2 << 7) = 44 + 256 = 300.
    length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
    if (!(b & 0x80)) break;
  }
  if (!take(length)) return {};
  std::string s(reinterpret_cast<const char*>(data_.data() + pos_), length);
  pos_ += length;
  return s;
}

std::string Input::utf8Char() {
  const std::uint8_t lead = u8();
  std::size_t extra = 0;
  // The lead byte fixes how many continuation bytes follow. Those from 0x80 to 0xC1 and above 0xF4
  // cannot start a character.
  if (lead >= 0xc2 && lead <= 0xdf)
    extra = 1;
  else if (lead >= 0xe0 && lead <= 0xef)
    extra = 2;
  else if (lead >= 0xf0 && lead <= 0xf4)
    extra = 3;
  else if (lead >= 0x80)
    fail("a Char is not UTF-8");
  std::string c(1, static_cast<char>(lead));
  for (std::size_t i = 0; i < extra && ok(); ++i) {
    const std::uint8_t b = u8();
    if ((b & 0xc0) != 0x80) fail("a Char is not UTF-8");
    c.push_back(static_cast<char>(b));
  }
  return ok() ? c : std::string();
}

void Input::fail(const std::string& reason) {
  // Later failures are mostly consequences of the first, so its reason and position are kept.
  if (ok()) reason_ = reason + " (at byte " + std::to_string(pos_) + ")";
}

}  // namespace party::nrbf
