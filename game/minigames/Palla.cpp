/*
 * Scores for the slot whose base the ball has touched. Contacts turn a base's tag into a slot, and
 * the owning client records it in PuntoPg. Those flags are streamed, choose the ball's colour and,
 * on the owning client alone, drive the scoring in OnFrame.
 */
#include "game/minigames/Palla.h"

#include "game/match/Multiplayer.h"
#include "game/minigames/Holder.h"
#include "game/minigames/HolderStream.h"
#include "game/minigames/SlotAvatars.h"
#include "platform/app/App.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

// Gives 1 to 4 for a base and 0 for anything else or a missing collider; callers must rule out 0
// before indexing with base - 1.
int baseOf(const Contact& contact) {
  const Collider* other = contact.collider.get();
  return other ? slotOfTag(colliderTag(*other), "Base") : 0;
}

}  // namespace

bool Palla::ownedHere() const {
  return VistaRete && VistaRete->isMine();
}

void Palla::OnCreate() {
  VistaRete = object().get<NetworkView>();
  if (SceneObject* manager = scene().find("Manager2")) ManagerScript = manager->get<Multiplayer>();
  if (SceneObject* sound = scene().find("SuonoCambioColorePalla")) Suono = sound->get<AudioSource>();
}

void Palla::OnContactBegin(const Contact& contact) {
  // From the first touch on, the ball rolls at one height.
  if (RigidBody* body = object().get<RigidBody>()) body->setConstraints(Freeze::PositionY);
  const int base = baseOf(contact);
  // A base that already holds the ball is skipped, so bumping it again does not replay the sound
  // and effect.
  if (base == 0 || PuntoPg[static_cast<std::size_t>(base - 1)]) return;
  if (Suono) Suono->play();
  // Cleared before the new flag is set below, so the previous holder does not keep its own. Other
  // clients leave their flags alone here.
  if (ownedHere()) PuntoPg.fill(false);
  const Vec3 at = object().transform().position();
  Fx[static_cast<std::size_t>(base - 1)].spawn({at.x, kFxHeight, at.z}, eulerDegrees(90, 0, 0));
  if (ownedHere()) PuntoPg[static_cast<std::size_t>(base - 1)] = true;
}

void Palla::OnContactStay(const Contact& contact) {
  const int base = baseOf(contact);
  if (ownedHere() && base != 0) PuntoPg[static_cast<std::size_t>(base - 1)] = true;
  // Runs for any lasting contact, not just with a base, so a copy can take on a colour from
  // streamed flags while it merely rests on something.
  showOwnerColour();
}

void Palla::showOwnerColour() const {
  const int slot = holderSlot(PuntoPg);
  if (slot == 0) return;
  if (auto* look = object().getInChildren<MeshRenderer>()) look->material = Colore[static_cast<std::size_t>(slot - 1)];
}

void Palla::OnFrame() {
  // Only the owning client counts; otherwise each client would award the same point.
  if (!ownedHere()) return;
  const int slot = holderSlot(PuntoPg);
  if (slot == 0) return;
  ConteggioPunti += app().time().deltaTime();
  if (ConteggioPunti > kPointSeconds) {
    if (ManagerScript) ManagerScript->slotScores(slot, 1);
    // Restarts from zero after a point: a clock at 0.51 gives one point and drops the extra 0.01.
    ConteggioPunti = 0.0f;
  }
}

void Palla::OnStreamTick(StateStream& stream, const TickInfo&) {
  streamHolderFlags(stream, PuntoPg);
}

}  // namespace party
