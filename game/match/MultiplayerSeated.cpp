#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "platform/app/App.h"
#include "platform/physics/RigidBody.h"

namespace party {

// Avatars wait on their seats while the owner's clock runs down to the draw.
void Multiplayer::seatedBranch() {
  if (state_.TempoSelLivello <= 5.0f)
    GraficaMenu.TempoCooldownLivelli->text = "Random level in " + format0(state_.TempoSelLivello) + "...";
  lookUpAvatars();
  for (int slot = 1; slot <= 4; ++slot)
    if (avatarOf(slot)) parkOnSeat(slot);
  if (state_.TempoSelLivello > 0.0f) return;
  drawTimer_ = state_.TempoSelLivello;
  PartitaIniziata = false;
  SelezioneLivello = true;
  GraficaMenu.CameraUI->get<AnimationController>()->setBool("SelezioneLivello", true);
}

void Multiplayer::lookUpAvatars() {
  for (int slot = 1; slot <= 4; ++slot) {
    Pga[Slot(slot)] = scene().findWithTag(match::slotName("Pg", slot));
    Pgb[Slot(slot)] = scene().findWithTag(match::slotName("Pg", slot) + "'");
  }
}

void Multiplayer::parkOnSeat(int slot) {
  const Ref<SceneObject>& seat = seatObject(slot);
  SceneObject& avatar = *avatarOf(slot);
  if (const Ref<SceneObject>& carrier = carrierOf(slot)) carrier->transform().setPosition(seat->transform().position());
  avatar.transform().localPosition = {0.0f, 0.1f, 0.0f};
  avatar.transform().setRotation(seat->transform().localRotation);
  // Held in place, it gathers no speed: let go, it would drop through the floor at once.
  if (auto* body = avatar.get<RigidBody>()) body->setVelocity(Vec3(0.0f));
}

// The level's spawn point for the slot, when the level has one.
void Multiplayer::moveToSpawn(int slot) {
  SceneObject* spawn = scene().find(match::slotName("Spawn", slot));
  if (!spawn) return;
  if (const Ref<SceneObject>& carrier = carrierOf(slot)) carrier->transform().setPosition(spawn->transform().position());
  avatarOf(slot)->transform().setRotation(spawn->transform().rotation());
}

}  // namespace party
