#include "platform/animation/Damping.h"

#include <algorithm>

namespace party {

float dampToward(float current, float target, float& velocity, float dampTime, float deltaTime) {
  if (deltaTime <= 0.0f) return current;
  if (dampTime <= 0.0f) {
    velocity = 0.0f;
    return target;
  }
  // Exact spring response approximated by a Pade form of exp(-omega t), stable for any step.
  const float omega = 2.0f / dampTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float offset = current - target;
  const float pull = (velocity + omega * offset) * deltaTime;
  velocity = (velocity - omega * pull) * decay;
  float next = target + (offset + pull) * decay;
  // Crossing the target means the spring overshot: stop on it.
  if ((target - current > 0.0f) == (next > target) && next != target) {
    next = target;
    velocity = 0.0f;
  }
  return next;
}

}  // namespace party
