#pragma once
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

inline constexpr float kCheerSeconds = 3.0f;
inline constexpr float kSulkSeconds = 3.0f;

// Poses an avatar's figure from its controller's state: "Vittoria" hops and spins with joy,
// "Sconfitta" slumps and shakes its head; any other state stands straight.
class AvatarPose : public Component {
 public:
  Ref<AnimationController> controller;
  Ref<SceneObject> figure;

  void OnFrame() override;
};

}  // namespace party::content
