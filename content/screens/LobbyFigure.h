#pragma once
#include "game/match/Multiplayer.h"
#include "platform/scene/Component.h"

namespace party::content {

// While the player waits in the lobby, their own figure in the chosen skin stands on their seat
// of the podium, where their avatar will land once the match starts.
class LobbyFigure : public Component {
 public:
  Ref<Multiplayer> match;

  void OnFrame() override;

 private:
  Ref<SceneObject> figure_;
  int skin_ = -1;
};

}  // namespace party::content
