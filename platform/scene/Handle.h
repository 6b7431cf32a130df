#pragma once
#include <cstdint>

namespace party {

// Slot index starts at one so that an all-zero handle means none.
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
  friend bool operator==(Handle, Handle) = default;
};

}  // namespace party
