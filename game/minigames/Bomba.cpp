/*
 * Contact on the owning client moves the holder flag and starts the protection, and the stream
 * tick carries both to the other clients. From there every client works alone: each frame it
 * derives the holder from the flags, puts the bomb on that avatar's head and sets the players'
 * running speeds.
 */
#include "game/minigames/Bomba.h"

#include "game/characters/MovimentoPg.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Holder.h"
#include "game/minigames/HolderStream.h"
#include "platform/app/App.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

const Vec3 kOnHead{0.0f, 2.2f, 0.0f};

}  // namespace

bool Bomba::ownedHere() const {
  return VistaRete && VistaRete->isMine();
}

void Bomba::OnCreate() {
  VistaRete = object().get<NetworkView>();
  if (SceneObject* manager = scene().find("Manager2")) ManagerScript = manager->get<Multiplayer>();
  avatars().find(scene());
}

void Bomba::OnTriggerEnter(Collider& other) {
  const int slot = slotOfTag(colliderTag(other), "Pg");
  // Slot 0 has to be turned away here, because slot - 1 indexes the flags below.
  if (!ownedHere() || Invulnerabile || slot == 0) return;
  // Protection starts with the pass itself, so two avatars still in contact cannot hand the bomb
  // straight back.
  Invulnerabile = true;
  BombaPg.fill(false);
  BombaPg[static_cast<std::size_t>(slot - 1)] = true;
}

void Bomba::OnFrame() {
  if (ownedHere() && Invulnerabile) {
    TempoAttuale += app().time().deltaTime();
    if (TempoAttuale >= kProtectionSeconds) {
      TempoAttuale = 0.0f;
      Invulnerabile = false;
    }
  }
  const int holder = holderSlot(BombaPg);
  if (holder == 0) return;
  // Placed first, attached second: the bomb reaches a new holder's head on the next frame.
  object().transform().localPosition = kOnHead;
  if (SceneObject* head = avatars().of(holder).get()) object().setParent(head, true);
  runningFactors(holder);
}

void Bomba::Spostamento() {
  object().transform().localPosition = kOnHead;
  const int holder = holderSlot(BombaPg);
  if (holder == 0) return;
  if (SceneObject* head = avatars().of(holder).get()) object().setParent(head, true);
}

// Written on every client; only the owner's own avatar moves by them.
void Bomba::runningFactors(int holder) {
  if (!ManagerScript) return;
  for (int slot = 1; slot <= 4; ++slot) {
    SceneObject* avatar = avatars().of(slot).get();
    MovimentoPg* move = avatar ? avatar->get<MovimentoPg>() : nullptr;
    // Bots keep the speeds they have. With slot 2 holding, a player there gets 1.3 and players in
    // 1, 3 and 4 get 1.2.
    if (!move || ManagerScript->seats().Bot[Slot(slot)]) continue;
    const float factor = slot == holder ? kHolderRunFactor : kOthersRunFactor;
    move->VelMovimento = factor;
    move->VelAnimazione = factor;
  }
}

void Bomba::OnStreamTick(StateStream& stream, const TickInfo&) {
  // The same calls write and read, so the order, flags before protection, has to match on all
  // clients.
  streamHolderFlags(stream, BombaPg);
  streamBool(stream, Invulnerabile);
}

}  // namespace party
