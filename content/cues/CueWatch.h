#pragma once
#include "content/cues/EventCues.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party::content {

// Hears the match's events from its state, the same on the match owner and on every copy: who
// holds the crown, the bomb and the ball, the fuse, a drop's price shown over the own avatar,
// who is still standing, the round's end.
class CueWatch : public Component {
 public:
  // Under this the fuse sounds its alarm; its ticks quicken all along.
  static constexpr float kFuseWarningSeconds = 3.0f;

  Ref<Multiplayer> match;
  Ref<EventCues> cues;

  void OnFrame() override;

 private:
  void holders();
  void fuse();
  void drop();
  void standing(bool inRound);

  int crown_ = 0, bomb_ = 0, ball_ = 0;
  bool fuseWarned_ = false;
  float untilTick_ = 0.0f;
  Ref<SceneObject> dropText_;
  int standing_ = 0;
  bool inRound_ = false;
};

// The cue player and its watch, on the object kEventCues.
void addEventCues(Multiplayer& match);

}  // namespace party::content
