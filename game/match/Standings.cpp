/*
 * Ranks four scores and turns the ranks into round points, so tied slots receive the same points.
 */
#include "game/match/Standings.h"

#include <algorithm>
#include <set>

namespace party {

std::array<int, 4> standing(const std::array<std::int32_t, 4>& values) {
  // Duplicates collapse here: 30, 30, 20, 10 leaves three values and gives ranks 1, 1, 2, 3.
  const std::set<std::int32_t> distinct(values.begin(), values.end());
  std::array<int, 4> ranks{};
  for (std::size_t k = 0; k < 4; ++k)
    ranks[k] = 1 + static_cast<int>(std::count_if(distinct.begin(), distinct.end(),
                                                   [&](std::int32_t v) { return v > values[k]; }));
  // With two distinct values, the lower one occurring twice means the other does too; 50, 50, 50,
  // 10 stays at 1, 1, 1, 2.
  const bool twoPairs = distinct.size() == 2 && std::count(values.begin(), values.end(), *distinct.begin()) == 2;
  if (twoPairs)
    for (int& r : ranks) r = r == 2 ? 3 : r;
  return ranks;
}

std::array<int, 4> roundPoints(const std::array<std::int32_t, 4>& scores) {
  static constexpr std::array<int, 4> kPoints{80, 60, 40, 20};
  std::array<int, 4> points{};
  const std::array<int, 4> ranks = standing(scores);
  for (std::size_t k = 0; k < 4; ++k) points[k] = kPoints[static_cast<std::size_t>(ranks[k] - 1)];
  return points;
}

}  // namespace party
