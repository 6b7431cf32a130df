#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "platform/app/App.h"
#include "platform/physics/RigidBody.h"

namespace party {

// "5" down to "1" with a cue at each change to 3, 2 and 1, then "START"; one cue per frame, so
// a frame that jumps two cue points gives the second in the next frame.
void Multiplayer::countdownBranch() {
  const float s = state_.TempoSelLivello;
  if (s > 1.0f) {
    if (s < 3.5f && !Timer3) {
      playEffect(0);
      Timer3 = true;
    } else if (s < 2.5f && !Timer2) {
      playEffect(0);
      Timer2 = true;
      clearFallFlags();
    } else if (s < 1.5f && !Timer1) {
      playEffect(0);
      Timer1 = true;
    }
    GraficaMenu.TempoColldownStart->text = format0(s);
  } else if (s <= 0.49f && !TImerStart) {
    playEffect(0);
    GraficaMenu.TempoColldownStart->text = "START";
    TImerStart = true;
    if (LevelRules* level = rules()) level->countdownEnd(*this);
  }
  if (state_.TempoSelLivello <= 0.0f) startPlay();
}

void Multiplayer::startPlay() {
  IniziaRound = false;
  RoundInCorso = true;
  GraficaMenu.CameraUI->setActive(false);
  VibraCam.Vibra = false;
  for (int slot = 1; slot <= 4; ++slot) {
    const Ref<SceneObject>& avatar = avatarOf(slot);
    if (!avatar) continue;
    moveToSpawn(slot);
    if (auto* body = avatar->get<RigidBody>()) body->setKinematic(false);
    // Only the avatar this client drives takes its input: a remote copy follows its owner's
    // stream, and moving it here too would drag it away from where its owner has it.
    if (avatar->get<NetworkView>()->isMine()) avatarControls->release(*this, slot, *avatar);
  }
  LevelRules* level = rules();
  if (!level) return;
  if (level->punches()) {
    match::enableImage(scene(), "SkillPugno", true);
    match::enableImage(scene(), "Anello", true);
  }
  playingInterface(*level);
  level->start(*this);
}

void Multiplayer::playingInterface(const LevelRules& level) {
  const std::optional<float> seconds = level.roundSeconds();
  if (seconds) state_.TempoLivello = *seconds;
  match::enableImage(scene(), "Joystick", true);
  scoreBoxes();
  if (!seconds) return;
  match::enableText(scene(), "Tempo", true);
  match::enableText(scene(), "TempoSecondi", true);
  if (UIText* text = match::part<UIText>(match::named(scene(), "TempoSecondi"))) TestoTempoLivello = text;
}

void Multiplayer::scoreBoxes() {
  for (int slot = 1; slot <= 4; ++slot) {
    const std::string box = match::slotName("Punt", slot);
    match::enableImage(scene(), box, true);
    UIText* t = match::part<UIText>(match::named(scene(), box));
    if (!t) continue;
    t->setEnabled(true);
    PuntT[Slot(slot)] = t;
  }
}

}  // namespace party
