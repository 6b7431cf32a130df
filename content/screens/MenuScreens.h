#pragma once
#include "game/match/Multiplayer.h"
#include "game/menus/AnimazioneUI.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIText.h"

namespace party::content {

// Chooses which of the menu, status, draw, countdown and results screens is shown, from the
// match phase, through the bool parameters of the interface's controller. The search screen is
// a menu panel ("Play"): it follows the search whenever the search starts or ends.
class MenuScreens : public Component {
 public:
  Ref<Multiplayer> match;
  Ref<AnimationController> screens;
  Ref<AnimazioneUI> panels;
  Ref<SceneObject> menuFigure;  // stands by the podium in the main menu only
  Ref<UIText> backHint;         // shown while the back key is armed

  void OnFrame() override;

 private:
  bool panelOpen() const;

  void makeWayUnderPanels();
  bool covered_ = false;
  bool searching_ = false;
};

// A lobby seat marker: shown while its controller is enabled, faded while "Sloggato" holds.
class SeatIndicator : public Component {
 public:
  void OnFrame() override;
};

}  // namespace party::content
