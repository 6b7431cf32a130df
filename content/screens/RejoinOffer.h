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

// Centred at `at` from the middle of the menu, `size` as the menu's middle buttons.
void buildRejoinOffer(Multiplayer& match, SceneObject& home, glm::vec2 at, glm::vec2 size);

}  // namespace party::content
