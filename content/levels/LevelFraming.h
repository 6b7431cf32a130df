#pragma once
#include "content/objects/FollowCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {
class Multiplayer;
}

namespace party::content {

// Tips a follow camera up, at the same distance, over a level whose walls would hide the avatar
// from the camera's own angle, and back down elsewhere.
class LevelFraming : public Component {
 public:
  Ref<FollowCamera> follow;

  void OnCreate() override;
  void OnFrame() override;

 private:
  Ref<Multiplayer> match_;
  Vec3 usual_{0.0f};
};

// A follow camera's offset tipped to pitch degrees below the horizontal, at the same distance and
// from the same side; pitch 0 leaves it as it is.
Vec3 pitchedOffset(Vec3 offset, float pitchDegrees);

}  // namespace party::content
