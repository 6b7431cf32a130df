#pragma once
#include "game/match/Multiplayer.h"
#include "platform/scene/Component.h"

namespace party::content {

// "Rejoin match" on the menu while a seat of this game waits in a match under way (after a line
// that dropped, when the game did not go back by itself).
class RejoinOffer : public Component {
 public:
  Ref<Multiplayer> match;
  Ref<SceneObject> control;

  void OnFrame() override;
};

void buildRejoinOffer(Multiplayer& match, SceneObject& home);

}  // namespace party::content
