#pragma once
#include <cmath>
#include <string>

namespace party {

// Numbers in interface texts: whole, plain decimal, halves rounded away from zero.
inline std::string format0(double value) { return std::to_string(std::llround(value)); }

}  // namespace party
