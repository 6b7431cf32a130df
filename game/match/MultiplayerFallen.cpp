#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "platform/physics/RigidBody.h"

namespace party {

namespace {

// The levels where players drop out; in the others a fall flag leaves the avatar playing.
bool dropOutLevel(int level) { return level == 1 || level == 4 || level == 5 || level == 6 || level == 8; }

}  // namespace

void Multiplayer::OnPhysicsStep() {
  if (RoundInCorso && dropOutLevel(state_.LivelloSel)) holdFallen();
  if (!(IniziaRound || RoundInCorso || CalcoloPunti || PartitaFinita)) return;
  markDisconnected();
  if (!RoundInCorso) return;
  if (LevelRules* level = rules()) level->physicsStep(*this);
}

// Stops a fallen avatar and keeps it on its seat, every step, until the round ends.
void Multiplayer::holdFallen() {
  for (int slot = 1; slot <= 4; ++slot) {
    const Ref<SceneObject>& avatar = avatarOf(slot);
    if (!isOut(slot) || !avatar) continue;
    if (auto* body = avatar->get<RigidBody>()) body->setKinematic(true);
    avatarControls->stop(*this, slot, *avatar);
    if (auto* animation = avatar->get<AnimationController>()) {
      animation->setFloat("Avanti", 0.0f);
      animation->setFloat("Ruota", 0.0f);
    }
    parkOnSeat(slot);
    if (slot == NumGiocatore) spectate();
  }
}

// The local player who fell loses the controls and watches through the level's camera.
void Multiplayer::spectate() {
  for (const char* control : {"Joystick", "SkillPugno", "Anello"}) match::enableImage(scene(), control, false);
  switch (state_.LivelloSel) {
    case 1: return match::setActive(match::at(Livello1.Camera, state_.Livello1.LabRandom), true);
    case 4: return match::setActive(Livello4.Camera, true);
    case 5: return match::setActive(Livello5.Camera, true);
    case 6: return match::setActive(Livello6.Camera, true);
    default: return;  // level 8's view comes with the fall itself
  }
}

}  // namespace party
