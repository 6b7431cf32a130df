#pragma once
#include <cmath>
#include <string>

namespace party {

// Numbers in interface texts: whole, plain decimal, halves rounded away from zero.
inline std::string format0(double value) { return std::to_string(std::llround(value)); }

// The nearest whole number, halves to the even neighbour (12.5 gives 12, 13.5 gives 14).
inline int roundHalfEven(float value) {
  const float down = std::floor(value);
  const float rest = value - down;
  int n = static_cast<int>(down);
  if (rest > 0.5f || (rest == 0.5f && n % 2 != 0)) ++n;
  return n;
}

}  // namespace party
