#pragma once
#include <cstdint>
#include <limits>

namespace party {

// A balance change that stops at the ends of int32: a saved balance near a limit must not
// wrap around into a loss or a fortune.
inline int addToBalance(int balance, int amount) {
  const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace party
