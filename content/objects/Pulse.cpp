#include "content/objects/Pulse.h"

#include <cmath>

#include "platform/app/App.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

void Pulse::OnCreate() {
  object().transform().localScale = from;
}

void Pulse::OnFrame() {
  t_ += app().time().deltaTime();
  float phase = std::min(t_ / seconds, 1.0f);
  // A repeating pulse goes there and back, so the size never jumps.
  if (repeat) phase = 1.0f - std::abs(std::fmod(t_ / seconds, 2.0f) - 1.0f);
  object().transform().localScale = from + (to - from) * phase;
}

}  // namespace party::content
