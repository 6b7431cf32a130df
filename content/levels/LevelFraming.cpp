/*
 * Works out the follow camera's offset anew each frame from the one saved at creation and the
 * selected level's pitch, so the tilts never add up.
 */
#include "content/levels/LevelFraming.h"

#include <cmath>

#include "content/levels/Levels.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party::content {

Vec3 pitchedOffset(Vec3 offset, float pitchDegrees) {
  const Vec3 flat{offset.x, 0.0f, offset.z};
  if (pitchDegrees <= 0.0f || glm::length(flat) < 1e-4f) return offset;
  const float distance = glm::length(offset), pitch = glm::radians(pitchDegrees);
  // Offset (0, 3, -4) at pitch 60 keeps its length 5 and becomes (0, 4.33, -2.5).
  return glm::normalize(flat) * distance * std::cos(pitch) + Vec3(0, distance * std::sin(pitch), 0);
}

void LevelFraming::OnCreate() {
  if (SceneObject* manager = scene().find("Manager2")) match_ = manager->get<Multiplayer>();
  if (follow) usual_ = follow->offset;
}

void LevelFraming::OnFrame() {
  const Multiplayer* m = match_.get();
  if (!follow || !m) return;
  follow->offset = pitchedOffset(usual_, followPitch(m->state().LivelloSel));
}

}  // namespace party::content
