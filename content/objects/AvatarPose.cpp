#include "content/objects/AvatarPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace party::content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// 0 at the ends of a clip, 1 in its middle, so a pose eases in and out.
float envelope(float t, float length) {
  return std::clamp(std::min(t, length - t) / 0.3f, 0.0f, 1.0f);
}

}  // namespace

void AvatarPose::OnFrame() {
  if (!controller || !figure) return;
  Transform& pose = figure->transform();
  const float t = controller->stateTime();
  if (controller->isInState("Vittoria")) {
    const float e = envelope(t, kCheerSeconds);
    pose.localPosition = {0, e * 0.7f * std::abs(std::sin(t * kPi * 2.0f)), 0};
    pose.localRotation = eulerDegrees(0, 360.0f * std::clamp(t / kCheerSeconds, 0.0f, 1.0f), 0);
    pose.localScale = {1, 1 + 0.08f * e * std::sin(t * kPi * 4.0f), 1};
  } else if (controller->isInState("Sconfitta")) {
    const float e = envelope(t, kSulkSeconds);
    pose.localPosition = {0, -0.12f * e, 0};
    pose.localRotation = eulerDegrees(28.0f * e, 25.0f * e * std::sin(t * kPi * 2.5f), 0);
    pose.localScale = {1, 1 - 0.12f * e, 1};
  } else {
    pose.localPosition = Vec3(0);
    pose.localRotation = Quat(1, 0, 0, 0);
    pose.localScale = Vec3(1);
  }
}

}  // namespace party::content
