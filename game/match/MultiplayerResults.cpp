/*
 * Holds the results phase until both the count-up and a minimum time are done, then swaps the
 * phase flags and triggers each avatar's reaction. The totals are only read here: followOwner has
 * already advanced them in the same frame.
 */
#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "platform/app/App.h"

namespace party {

namespace {
constexpr float kResultsSeconds = 5.0f;
}  // namespace

// The round's points and the totals counting up (countUpTotals), then the next round's seats or
// the match's end.
void Multiplayer::resultsBranch() {
  for (std::size_t k = 0; k < 4; ++k) Round.PuntRoundT[k]->text = "+" + std::to_string(state_.PuntRound.values[k]);
  // Runs on every frame of the phase, so a level's results must bear being called again and again.
  for (int played : {state_.LvRound1, state_.LvRound2, state_.LvRound3})
    if (LevelRules* level = rulesOf(played)) level->results(*this);
  TempoAttuale += app().time().deltaTime();
  bool counted = true;
  // Exact comparison works because countUpTotals cuts an overshoot back to the total: from 0 to 80
  // in steps of 0.3, about the 267th step passes 80 and is set to 80.
  for (std::size_t k = 0; k < 4; ++k)
    counted = counted && state_.PuntTotaliAnim.values[k] == static_cast<float>(state_.PuntTotali.values[k]);
  if (counted && TempoAttuale > kResultsSeconds) leaveResults();
  for (std::size_t k = 0; k < 4; ++k) Round.PuntT[k]->text = format0(state_.PuntTotaliAnim.values[k]);
}

void Multiplayer::leaveResults() {
  // The level draw runs on this same clock.
  TempoAttuale = 0.0f;
  CalcoloPunti = false;
  if (state_.LvRound1 == -1 || state_.LvRound2 == -1 || state_.LvRound3 == -1) {
    for (int slot = 1; slot <= 4; ++slot) cheer(slot, state_.PuntRound[Slot(slot)] == 80);
    PartitaIniziata = true;
  } else {
    PartitaFinita = true;
    GraficaMenu.CameraUI->get<AnimationController>()->setBool("PartitaFinita", true);
    match::setActive(Impostazioni.TestoPing, false);
    // The placement is read back from the text on screen, so the texts must be filled before this;
    // all slots showing first place cheer.
    for (int slot = 1; slot <= 4; ++slot)
      cheer(slot, Round.PosPgPartitaTerminata[static_cast<std::size_t>(slot - 1)]->text == "1°");
  }
  match::setActive(match::at(GraficaMenu.LvFatti, state_.LivelloSel), true);
  GraficaMenu.CameraUI->get<AnimationController>()->setBool("RoundTerminato", false);
  state_.PuntAttualiRound = {};
}

// A slot whose player has left gets no trigger.
void Multiplayer::cheer(int slot, bool won) {
  const Ref<SceneObject>& avatar = avatarOf(slot);
  if (!avatar) return;
  if (auto* animation = avatar->get<AnimationController>()) animation->setTrigger(won ? "Vittoria" : "Sconfitta");
}

}  // namespace party
