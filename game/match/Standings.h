#pragma once
#include <array>
#include <cstdint>

namespace party {

// Rank 1 + the number of distinct values strictly above each slot's value; equal values share
// a rank and no rank is skipped. Two tied pairs rank 1 and 3.
std::array<int, 4> standing(const std::array<std::int32_t, 4>& values);

// Round points by rank: 80, 60, 40, 20.
std::array<int, 4> roundPoints(const std::array<std::int32_t, 4>& scores);

}  // namespace party
