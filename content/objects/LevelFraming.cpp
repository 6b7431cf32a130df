#include "content/objects/LevelFraming.h"

#include <cmath>

#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

// The offset tipped to pitch degrees below the horizontal, at the same distance and from the
// same side; pitch 0 leaves it as it is.
Vec3 pitchedOffset(Vec3 offset, float pitchDegrees) {
  const Vec3 flat{offset.x, 0.0f, offset.z};
  if (pitchDegrees <= 0.0f || glm::length(flat) < 1e-4f) return offset;
  const float distance = glm::length(offset), pitch = glm::radians(pitchDegrees);
  return glm::normalize(flat) * distance * std::cos(pitch) + Vec3(0, distance * std::sin(pitch), 0);
}

}  // namespace

void LevelFraming::OnCreate() {
  if (SceneObject* manager = scene().find("Manager2")) match_ = manager->get<Multiplayer>();
  if (follow) usual_ = follow->offset;
}

void LevelFraming::OnFrame() {
  const Multiplayer* m = match_.get();
  if (!follow || !m) return;
  const int level = m->state().LivelloSel;
  const SceneObject* root = level >= 0 && level < static_cast<int>(m->interface().Livelli.size())
                                ? m->interface().Livelli[static_cast<std::size_t>(level)].get()
                                : nullptr;
  const FollowPitch* pitch = root ? root->get<FollowPitch>() : nullptr;
  follow->offset = pitchedOffset(usual_, pitch ? pitch->degrees : 0.0f);
}

}  // namespace party::content
