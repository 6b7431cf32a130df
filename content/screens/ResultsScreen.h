#pragma once
#include "game/match/Multiplayer.h"
#include "platform/ui/UIRect.h"

namespace party::content {

// The most points a match can give one slot: first place in all three rounds.
inline constexpr float kMatchPointsMax = 240.0f;

// The results of a round, shown while the screens' bool "Risultati" holds: for every slot its
// name, a bar of its match total as it counts up, the total (`PuntT`) and the round's points
// (`PuntRoundT`).
void buildResultsScreen(Multiplayer& match, SceneObject& canvas, AnimationController& screens);

// One slot's bar: the total before this round in the slot's colour, the round's gain lighter
// beyond it, growing with the count-up.
class ScoreBar : public Component {
 public:
  Ref<Multiplayer> match;
  int slot = 1;
  float width = 0.0f;  // canvas units at kMatchPointsMax
  Ref<UIRect> before;
  Ref<UIRect> gain;

  void OnFrame() override;
};

}  // namespace party::content
