#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

// Keeps its object at a fixed world offset from a target, looking at it.
class FollowCamera : public Component {
 public:
  Ref<SceneObject> target;
  Vec3 offset{0.0f, 9.0f, -9.0f};
  float aimHeight = 0.0f;  // looks at this point above the target's origin

  void OnAfterFrame() override;
};

}  // namespace party::content
