/*
 * Takes a client from play to results: it swaps the phase flags, hands the view from the avatar's
 * camera to the menu rig, clears the levels' round state and seats the avatars. After the last
 * round it also works out the final placements, which leaveResults later reads. The camera and
 * interface helpers are shared with leaveMatch, which uses them to break off a match.
 */
#include "game/match/AttenuazioneMusica.h"
#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIImage.h"

namespace party {

namespace {
constexpr float kSeatedSeconds = 7.0f;
}

// Closes the round on this client: the level off, the avatars back on their seats, the results
// ahead. Shared values written here are the owner's again at its next tick.
void Multiplayer::RoundFinito() {
  RoundInCorso = false;
  CalcoloPunti = true;
  state_.TempoSelLivello = kSeatedSeconds;
  // Zero also starts the match-end wait: countUpMatchEnd raises this timer, and matchEndBranch
  // holds until it passes 4 seconds.
  state_.TempoLivello = 0.0f;
  playEffect(1);
  // NumGiocatore is 0 when no seat is held, which is no valid slot, and the carrier may already be
  // gone.
  if (NumGiocatore >= 1 && NumGiocatore <= 4 && carrierOf(NumGiocatore))
    if (auto* follow = carrierOf(NumGiocatore)->getInChildren<Camera>()) follow->setEnabled(false);
  SceneObject& rig = *GraficaMenu.CameraUI;
  rig.get<Camera>()->setEnabled(true);
  rig.setActive(true);
  auto* rigAnimation = rig.get<AnimationController>();
  rigAnimation->play("RoundTerminato");
  rigAnimation->setBool("RoundTerminato", true);
  levelCamerasOff();
  Timer3 = Timer2 = Timer1 = TImerStart = false;
  // Every level drops its round state first, then the one just played ends its round while its
  // objects are still switched on.
  for (const auto& level : levelRules) level->clearRound(*this);
  if (LevelRules* level = rules()) level->roundEnd(*this);
  hideRoundInterface();
  stopAvatars();
  match::setActive(match::at(Livelli, state_.LivelloSel), false);
  // The music stays low after this until startCountdown calls RegolaMusica.
  Audio.GestioneMusica->get<AttenuazioneMusica>()->AttenuazioneVolume();
  match::setActive(GraficaMenu.LuceMenu, true);
  // The round just played already has its number: 4, 0, -1 means another draw follows, while 4, 0,
  // 7 goes on to the final placements.
  if (state_.LvRound1 == -1 || state_.LvRound2 == -1 || state_.LvRound3 == -1) {
    GraficaMenu.TempoCooldownLivelli->text = "Random level in 7...";
    return;
  }
  CalcoloPosizionePartitaFinita();
  GraficaMenu.TempoCooldownLivelli->text = "";
  Round.SoldiTotRoundFinito->text = format0(Shop.SoldiTotali);
}

void Multiplayer::levelCamerasOff() {
  for (const auto& level : levelRules) level->camerasOff();
}

void Multiplayer::hideRoundInterface() {
  Scene& s = scene();
  // Refilled before it is hidden, so the ring does not come back partly empty.
  if (UIImage* ring = match::part<UIImage>(match::named(s, "SkillPugno"))) ring->setFillAmount(1.0f);
  match::enableImage(s, "Joystick", false);
  for (int slot = 1; slot <= 4; ++slot) {
    match::enableImage(s, match::slotName("Punt", slot), false);
    if (const Ref<UIText>& t = PuntT[Slot(slot)]) t->setEnabled(false);
  }
  match::enableText(s, "Tempo", false);
  match::enableText(s, "TempoSecondi", false);
  match::enableImage(s, "SkillPugno", false);
  match::enableImage(s, "Anello", false);
}

// Every avatar still present lets go of its driver, stands still and goes back to its seat.
void Multiplayer::stopAvatars() {
  for (int slot = 1; slot <= 4; ++slot) {
    const Ref<SceneObject>& avatar = avatarOf(slot);
    if (!avatar) continue;
    avatarControls->stop(*this, slot, *avatar);
    if (auto* animation = avatar->get<AnimationController>()) {
      animation->setFloat("Avanti", 0.0f);
      animation->setFloat("Ruota", 0.0f);
    }
    // Made kinematic before it is parked, so that physics does not push or drop the avatar off its
    // seat; startCountdown keeps it so on the spawn point.
    if (auto* body = avatar->get<RigidBody>()) body->setKinematic(true);
    parkOnSeat(slot);
  }
}

}  // namespace party
