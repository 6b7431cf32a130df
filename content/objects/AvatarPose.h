#pragma once
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

inline constexpr float kCheerSeconds = 3.0f;
inline constexpr float kSulkSeconds = 3.0f;

// Poses an avatar's figure and its limbs from its controller, on every client: breathing when
// still, a stride that follows the speed, a punch, a stagger, flailing arms in a fall, a wave from
// the lobby seat; "Vittoria" hops, spins and cheers with both arms up, "Sconfitta" slumps.
class AvatarPose : public Component {
 public:
  Ref<AnimationController> controller;
  Ref<SceneObject> figure;

  void OnCreate() override;
  void OnFrame() override;

 private:
  struct Limbs {
    float leftArm = 0, rightArm = 0;      // swing forward, degrees about x
    float leftRaise = 0, rightRaise = 0;  // out to the side, degrees
    float leftLeg = 0, rightLeg = 0;
  };
  Limbs stride(float speed, float dt);
  void body(Transform& pose, float t);
  void apply(const Limbs& limbs);

  Ref<SceneObject> leftShoulder_, rightShoulder_, leftHip_, rightHip_, torso_;
  float stridePhase_ = 0.0f;
  float clock_ = 0.0f;
};

}  // namespace party::content
