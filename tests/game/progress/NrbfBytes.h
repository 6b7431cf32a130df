#pragma once
// Builds records byte by byte for the reader tests, so each fixture reads like the format.
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace party::test {

struct NrbfBytes {
  std::vector<std::uint8_t> b;

  NrbfBytes& u8(int v) {
    b.push_back(static_cast<std::uint8_t>(v));
    return *this;
  }
  NrbfBytes& i32(std::int32_t v) {
    for (int s = 0; s < 32; s += 8) u8(static_cast<int>((static_cast<std::uint32_t>(v) >> s) & 0xff));
    return *this;
  }
  NrbfBytes& f32(float v) { return i32(std::bit_cast<std::int32_t>(v)); }
  NrbfBytes& str(std::string_view s) {  // short strings only: one length byte
    u8(static_cast<int>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  NrbfBytes& header(std::int32_t rootId) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
  NrbfBytes& flags(int count, bool value) {
    for (int i = 0; i < count; ++i) u8(value ? 1 : 0);
    return *this;
  }
  NrbfBytes& end() { return u8(11); }
};

}  // namespace party::test
