/*
 * Poses the figure and its limbs afresh each frame from the controller's state and parameters.
 * OnFrame starts with the stride, lets the cheer or slump replace it, then layers wave, fall,
 * stagger and punch on top in that order before apply writes the joints. The body's transform is
 * set by body() and then tilted by the stagger. The joints are looked up once at creation, so the
 * figure must be set by then.
 */
#include "content/objects/AvatarPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/art/SkinFigure.h"
#include "content/objects/AvatarMotion.h"
#include "platform/app/App.h"

namespace party::content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A full stride (both legs) every this many units run; the swing grows to its widest at full speed.
constexpr float kStrideLength = 1.6f;
constexpr float kFullSpeed = 5.0f;
constexpr float kWidestSwing = 45.0f;

// 0 at the ends of a clip, 1 in its middle, so a pose eases in and out.
float envelope(float t, float length) {
  // In a 3 s clip this is 0.5 at 0.15 s, 1 from 0.3 s to 2.7 s, and 0 past the end.
  return std::clamp(std::min(t, length - t) / 0.3f, 0.0f, 1.0f);
}

Ref<SceneObject> child(SceneObject& o, const char* name) {
  SceneObject* c = o.findChild(name);
  // A joint that is not found stays null, and apply leaves it out.
  return c ? c->ref() : Ref<SceneObject>();
}

}  // namespace

void AvatarPose::OnCreate() {
  if (!figure) return;
  leftShoulder_ = child(*figure, kLeftShoulder);
  rightShoulder_ = child(*figure, kRightShoulder);
  leftHip_ = child(*figure, kLeftHip);
  rightHip_ = child(*figure, kRightHip);
  torso_ = child(*figure, "Corpo");
}

AvatarPose::Limbs AvatarPose::stride(float speed, float dt) {
  // The phase grows with distance run, not time, so a change of speed never makes the legs jump;
  // 0.8 units are half a turn.
  stridePhase_ = std::fmod(stridePhase_ + 2.0f * kPi * speed * dt / kStrideLength, 2.0f * kPi);
  const float swing = kWidestSwing * std::clamp(speed / kFullSpeed, 0.0f, 1.0f) * std::sin(stridePhase_);
  // Each arm swings against the leg on its side, a little less far.
  return {swing * 0.8f, -swing * 0.8f, 6.0f, 6.0f, -swing, swing};
}

void AvatarPose::OnFrame() {
  if (!controller || !figure) return;
  const float dt = app().time().delta;
  clock_ += dt;
  Transform& pose = figure->transform();
  const float t = controller->stateTime();
  Limbs limbs = stride(controller->getFloat(kSpeedParameter), dt);
  // Has to come before the stagger, which multiplies its tilt onto the rotation set here.
  body(pose, t);
  if (controller->isInState("Vittoria")) {
    const float e = envelope(t, kCheerSeconds);
    limbs = {0, 0, 150.0f * e + 10.0f * std::sin(t * 14.0f), 150.0f * e - 10.0f * std::sin(t * 14.0f), 0, 0};
  } else if (controller->isInState("Sconfitta")) {
    limbs = {-10.0f, -10.0f, 2.0f, 2.0f, 0, 0};
  }
  // Each overlay eases in and out with its bool's shown weight.
  const float wave = controller->shown(kWaveParameter);
  // Moves the arm by the weight's share towards the target: 0 keeps the pose so far, 1 replaces it
  // with a wave between 115 and 165 degrees.
  limbs.rightRaise += wave * (140.0f + 25.0f * std::sin(clock_ * 2.0f * kPi * 1.5f) - limbs.rightRaise);
  const float fall = controller->shown(kFallParameter);
  const float flail = std::sin(clock_ * 22.0f);
  // Blended after the wave, so at full weight the flailing covers it on the right arm.
  limbs.leftRaise += fall * (120.0f + 45.0f * flail - limbs.leftRaise);
  limbs.rightRaise += fall * (120.0f - 45.0f * flail - limbs.rightRaise);
  limbs.leftLeg += fall * 35.0f * std::sin(clock_ * 15.0f);
  limbs.rightLeg -= fall * 35.0f * std::sin(clock_ * 15.0f);
  const float hit = controller->shown(kHitParameter);
  // Added to whatever raise is there, so a stagger shows over a stride as well as a fall.
  limbs.leftRaise += hit * 50.0f;
  limbs.rightRaise += hit * 50.0f;
  pose.localRotation = pose.localRotation * eulerDegrees(-22.0f * hit, 0, 12.0f * hit * std::sin(clock_ * 18.0f));
  // The right arm shoots forward and comes back as the punch flies.
  const float punch = controller->getFloat(kPunchParameter);
  // The square root makes the blow quick and the return slow: the arm is at its full 95 degrees
  // when punch is 0.75, a quarter of the way through. At 0 the stride keeps the arm.
  if (punch > 0.0f) limbs.rightArm = -95.0f * std::sin(kPi * std::sqrt(1.0f - punch));
  apply(limbs);
}

// The whole figure: the cheer's hops and turn, the slump, or breathing at rest.
void AvatarPose::body(Transform& pose, float t) {
  if (controller->isInState("Vittoria")) {
    const float e = envelope(t, kCheerSeconds);
    // The absolute sine gives two hops a second, up to 0.7 units high.
    pose.localPosition = {0, e * 0.7f * std::abs(std::sin(t * kPi * 2.0f)), 0};
    // One full turn over the clip, so it ends facing the way it began.
    pose.localRotation = eulerDegrees(0, 360.0f * std::clamp(t / kCheerSeconds, 0.0f, 1.0f), 0);
    pose.localScale = {1, 1 + 0.08f * e * std::sin(t * kPi * 4.0f), 1};
  } else if (controller->isInState("Sconfitta")) {
    const float e = envelope(t, kSulkSeconds);
    pose.localPosition = {0, -0.12f * e, 0};
    pose.localRotation = eulerDegrees(28.0f * e, 25.0f * e * std::sin(t * kPi * 2.5f), 0);
    pose.localScale = {1, 1 - 0.12f * e, 1};
  } else {
    // Resets everything, so nothing of a cheer, slump or stagger carries over into the next frame.
    pose.localPosition = Vec3(0);
    pose.localRotation = Quat(1, 0, 0, 0);
    pose.localScale = Vec3(1);
  }
  if (torso_) {
    // Breathing shows when still; running hides it.
    const float still = 1.0f - std::clamp(controller->getFloat(kSpeedParameter) / 1.5f, 0.0f, 1.0f);
    const float breath = 1.0f + 0.04f * still * std::sin(clock_ * 2.0f * kPi * 0.45f);
    // Scaled from the constant, not the current scale, so breaths do not pile up; at rest the
    // width varies by 4 percent, from 1.5 units per second not at all.
    torso_->transform().localScale = kTorsoScale * Vec3(breath, 1.0f, breath);
  }
}

void AvatarPose::apply(const Limbs& l) {
  if (leftShoulder_) leftShoulder_->transform().localRotation = eulerDegrees(l.leftArm, 0, l.leftRaise);
  // The negated raise mirrors the left side, so a positive value lifts either arm outwards.
  if (rightShoulder_) rightShoulder_->transform().localRotation = eulerDegrees(l.rightArm, 0, -l.rightRaise);
  if (leftHip_) leftHip_->transform().localRotation = eulerDegrees(l.leftLeg, 0, 0);
  if (rightHip_) rightHip_->transform().localRotation = eulerDegrees(l.rightLeg, 0, 0);
}

}  // namespace party::content
