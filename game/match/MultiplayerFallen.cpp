#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "platform/physics/RigidBody.h"

namespace party {

void Multiplayer::OnPhysicsStep() {
  if (RoundInCorso)
    if (const LevelRules* playing = rules(); playing && playing->fallDropsOut()) holdFallen();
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
  if (LevelRules* level = rules()) level->spectate(*this);
}

}  // namespace party
