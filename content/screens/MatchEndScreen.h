#pragma once
#include <array>

#include "game/match/Multiplayer.h"
#include "platform/ui/UIRect.h"

namespace party::content {

// The end of a match, shown while the menu panels' bool "PartitaFinita" holds: every slot's place
// (`PosPgPartitaTerminata`) ranked top to bottom, the local player's sentence (`Posizione`),
// the coins won (`SoldiRoundFinito`), the balances counting up (`SoldiTotRoundFinito`,
// `GemmeTotRoundFinito`), the rewarded ads and the way back to the menu, the button "RicaricaGioco".
void buildMatchEndScreen(Multiplayer& match, SceneObject& canvas, AnimationController& panels);

// Closes the final results on the menu camera rig's controller; the return control does this,
// then the controller's return to the menu.
void closeFinalResults(Multiplayer& match);

// Puts the slots' rows in the order of their places ("1°" on top), ties by slot.
class PlacementRows : public Component {
 public:
  std::array<Ref<UIRect>, 4> rows;
  std::array<Ref<UIText>, 4> places;
  float top = 0.0f;
  float step = 0.0f;

  void OnFrame() override;
};

// Colours a placement badge from its text: gold, silver, bronze, then grey.
class MedalColour : public Component {
 public:
  Ref<UIText> place;

  void OnFrame() override;
};

}  // namespace party::content
