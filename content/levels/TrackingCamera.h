#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace party {
class Multiplayer;
}

namespace party::content {

// Keeps a level's camera, at its own pitch, this far behind the own avatar along its view, so
// the player reads what comes at them; where there is no avatar in play it stays where it is.
class TrackingCamera : public Component {
 public:
  float distance = 11.0f;
  float lateral = 0.6f;  // share of the avatar's sideways moves it follows, so the run stays framed

  void OnCreate() override;
  void OnAfterFrame() override;

 private:
  Ref<Multiplayer> match_;
  Vec3 home_{0.0f};
};

}  // namespace party::content
