/*
 * Turns integers, floats and strings into bytes and back. Writing appends to the caller's vector;
 * reading moves a cursor over a borrowed span, with u8 and raw doing the bounds checks that the
 * other reads build on. A caller can run a whole series of reads and test ok() once at the end.
 */
#include "platform/net/wire/Bytes.h"

#include <bit>
#include <cstring>

namespace party::wire {

void Writer::varint(std::uint64_t v) {
  while (v >= 0x80) {
    // The cast keeps the low seven bits under a set top bit: 300 goes out as 0xAC 0x02.
    out_.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out_.push_back(static_cast<std::uint8_t>(v));
}

void Writer::f32(float v) {
  const auto bits = std::bit_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void Writer::text(std::string_view s) {
  varint(s.size());
  out_.insert(out_.end(), s.begin(), s.end());
}

std::uint8_t Reader::u8() {
  if (!ok_ || pos_ >= data_.size()) {
    ok_ = false;
    return 0;
  }
  return data_[pos_++];
}

std::uint64_t Reader::varint() {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    const std::uint8_t b = u8();
    if (!ok_) return 0;
    v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
    if (!(b & 0x80)) return v;
  }
  ok_ = false;  // more than ten bytes: not ours
  return 0;
}

std::int64_t Reader::svarint() {
  const std::uint64_t z = varint();
  // Undoes the zigzag: z = 3 gives 1 ^ -1 = -2, z = 4 gives 2 ^ 0 = 2.
  return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
}

float Reader::f32() {
  const ByteView b = raw(4);
  // raw returns all four bytes or none, so indexing is in range past this check.
  if (b.empty()) return 0.0f;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(b[i]) << (8 * i);
  return std::bit_cast<float>(bits);
}

ByteView Reader::raw(std::size_t n) {
  // pos_ never passes the size, so this subtraction cannot wrap, while pos_ + n could for a huge
  // n.
  if (!ok_ || n > data_.size() - pos_) {
    ok_ = false;
    return {};
  }
  ByteView out = data_.subspan(pos_, n);
  pos_ += n;
  return out;
}

std::string Reader::text(std::size_t maxBytes) {
  const std::uint64_t n = varint();
  // The length is checked before anything is allocated for it.
  if (!ok_ || n > maxBytes) {
    ok_ = false;
    return {};
  }
  const ByteView b = raw(static_cast<std::size_t>(n));
  std::string s(b.begin(), b.end());
  if (!ok_ || !validUtf8(s)) {
    ok_ = false;
    return {};
  }
  return s;
}

bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) return false;  // no control characters in names
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xe0) == 0xc0) {
      len = 2;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      len = 3;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    const std::uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // For example 0xC0 0xAF decodes to 0x2F, below the two-byte minimum 0x80, and is refused.
    if (cp < minimum[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += len;
  }
  return true;
}

}  // namespace party::wire
