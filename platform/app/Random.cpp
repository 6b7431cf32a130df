/*
 * Draws everything from one engine, so the order of calls decides what each caller gets.
 */
#include "platform/app/Random.h"

#include <cmath>
#include <utility>

namespace party {

int Random::range(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

float Random::range(float lo, float hi) {
  if (lo > hi) std::swap(lo, hi);
  // Draw on a closed grid so that hi itself can come out.
  constexpr std::uint32_t kSteps = 1u << 24;
  // k can equal kSteps, and 2^24 is exact in a float, so the factor reaches exactly 1.
  const auto k = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(engine_);
  return lo + (hi - lo) * (static_cast<float>(k) / static_cast<float>(kSteps));
}

glm::vec3 Random::insideUnitSphere() {
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  // Points of the cube that fall outside the ball are redrawn, which keeps the density even.
  for (;;) {
    const glm::vec3 p(d(engine_), d(engine_), d(engine_));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace party
