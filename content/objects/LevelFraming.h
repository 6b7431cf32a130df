#pragma once
#include "content/objects/FollowCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {
class Multiplayer;
}

namespace party::content {

// On a level's root: how steeply cameras that follow an avatar look down there, in degrees,
// where the camera's own angle would let the level's walls hide the avatar.
class FollowPitch : public Component {
 public:
  float degrees = 0.0f;
};

// Tips a follow camera up, at the same distance, over the level being played when its root
// asks for it, and back down elsewhere.
class LevelFraming : public Component {
 public:
  Ref<FollowCamera> follow;

  void OnCreate() override;
  void OnFrame() override;

 private:
  Ref<Multiplayer> match_;
  Vec3 usual_{0.0f};
};

}  // namespace party::content
