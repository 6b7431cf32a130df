#pragma once
#include "game/match/Multiplayer.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"

namespace party::content {

// Chooses which of the menu, lobby, draw, countdown, results and final screens is shown, from
// the match phase, through the bool parameters of the interface's controller.
class MenuScreens : public Component {
 public:
  Ref<Multiplayer> match;
  Ref<AnimationController> screens;
  Ref<SceneObject> menuFigure;  // stands by the podium in the menu only

  void OnFrame() override;
};

// A lobby seat marker: shown while its controller is enabled, faded while "Sloggato" holds.
class SeatIndicator : public Component {
 public:
  void OnFrame() override;
};

}  // namespace party::content
