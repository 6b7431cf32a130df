#pragma once
#include "game/match/Multiplayer.h"
#include "game/menus/AnimazioneUI.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party::content {

// A match's pause panel, for a computer: Escape or the gamepad's Start opens it between the
// seated wait and the round results; "Resume", "Settings", "Leave match" (back to the menu, the
// others seeing a leaver) and "Quit game". The match goes on behind it. Inside it, Escape is
// the back key again: a second press 2 to 8 seconds later quits, as on a phone.
class PausePanel : public Component {
 public:
  Ref<Multiplayer> match;
  Ref<AnimazioneUI> menuPanels;

  bool open() const { return open_; }
  void setOpen(bool open) { open_ = open; }
  void OnFrame() override;

 private:
  bool open_ = false;
};

// On its own canvas above the match's interface; its bool "Pausa".
void buildPausePanel(Multiplayer& m, AnimazioneUI& menuPanels);

}  // namespace party::content
