#pragma once
// The wins leaderboard: the top ten, the player's own row wherever it stands, and a notice when the
// accounts server cannot give them.
#include <functional>

#include "game/match/Multiplayer.h"
#include "game/menus/AnimazioneUI.h"
#include "game/services/ClassificaOnline.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

// Builds the screen on the canvas over the leaderboard component of the match controller's object;
// the returned action opens it and asks the server again.
std::function<void()> buildLeaderboard(Multiplayer& match, SceneObject& canvas, AnimationController& screens,
                                       AnimazioneUI& menuPanels);

// "No wins yet" over the empty rows, once the server has answered that nobody has won.
class NoWinsLine : public Component {
 public:
  Ref<ClassificaOnline> board;

  void OnFrame() override;
};

}  // namespace party::content
