#pragma once
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace party {

// The App's one source of randomness, seeded, so a run with the same seed repeats.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // Whole number in [lo, hi], both ends included, equal chances.
  int range(int lo, int hi);
  // Real number in [lo, hi], both ends included.
  float range(float lo, float hi);
  glm::vec3 insideUnitSphere();
  void reseed(std::uint64_t seed) { engine_.seed(seed); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace party
