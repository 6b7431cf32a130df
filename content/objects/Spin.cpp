/*
 * Two components that place their object anew each frame: one turns and bobs it in local space,
 * the other pins a flat shadow to the floor in world space.
 */
#include "content/objects/Spin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/app/App.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

void Spin::OnCreate() { baseHeight_ = object().transform().localPosition.y; }

void Spin::OnFrame() {
  t_ += app().time().delta;
  Transform& t = object().transform();
  t.localRotation = eulerDegrees(0, std::fmod(t_ * degreesPerSecond, 360.0f), 0);
  // Added to the height taken in OnCreate rather than to the current one, so the bobbing cannot
  // drift.
  t.localPosition.y = baseHeight_ + bob * std::sin(t_ * 2.0f * std::numbers::pi_v<float>);
}

void GroundShadow::OnAfterFrame() {
  const SceneObject* parent = object().parent();
  if (!parent) return;
  const Vec3 above = parent->transform().position();
  Transform& t = object().transform();
  t.setPosition({above.x, groundHeight + 0.02f, above.z});
  t.setRotation(Quat(1, 0, 0, 0));
  const float height = std::max(0.0f, above.y - groundHeight);
  // Loses 8% of the width per unit of height, down to 40%: 5 units up gives 0.6, and from 7.5 up
  // it stays 0.4.
  const float width = fullWidth * std::clamp(1.0f - 0.08f * height, 0.4f, 1.0f);
  // Scale is local: undo the parent's so the shadow keeps its own size.
  const Vec3 parentScale = parent->transform().localScale;
  t.localScale = Vec3(width / parentScale.x, 0.01f / parentScale.y, width / parentScale.z);
}

}  // namespace party::content
