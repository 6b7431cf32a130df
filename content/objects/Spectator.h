#pragma once
#include "content/objects/FollowCamera.h"
#include "game/match/Multiplayer.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

namespace party::content {

// Once the player is out of a level that drops players, their view follows one of those still
// in from close behind, over the level's far camera; left and right switch to another survivor.
class Spectator : public Component {
 public:
  // Over the level's spectator cameras, under a replay's own view.
  static constexpr float kDepth = 20.0f;
  static constexpr Vec3 kBehind{0.0f, 5.5f, -6.5f};
  // Aimed over the feet, so a bomb or crown on the survivor's head sits below the score boxes.
  static constexpr float kAimHeight = 2.0f;

  Ref<Multiplayer> match;
  Ref<Camera> camera;
  Ref<FollowCamera> follow;

  void OnFrame() override;
  // The slot being followed, 0 while not watching.
  int watching() const { return watching_; }

 private:
  bool survivor(int slot) const;
  // The next survivor after the one watched, in slot order round the table (step +1 or -1).
  int next(int step) const;

  int watching_ = 0;
};

// The spectator's camera, switched off until it is needed.
void buildSpectator(Multiplayer& match);

}  // namespace party::content
