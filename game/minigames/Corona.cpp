/*
 * Contact on the owning client hands the crown over, and the stream takes the flags to the others.
 * Each frame every client seats the crown from those flags, while the owner alone runs the
 * protection and points clocks. AssegnaPg binds the avatars, since OnCreate does not.
 */
#include "game/minigames/Corona.h"

#include "game/match/Multiplayer.h"
#include "game/minigames/Holder.h"
#include "game/minigames/HolderStream.h"
#include "platform/app/App.h"
#include "platform/net/NetClient.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

const Vec3 kOnHead{0.0f, 2.2f, 0.0f};

}  // namespace

bool Corona::ownedHere() const {
  return VistaRete && VistaRete->isMine();
}

void Corona::OnCreate() {
  Manager = scene().find("Manager2");
  if (Manager) ManagerScript = Manager->get<Multiplayer>();
  VistaRete = object().get<NetworkView>();
}

void Corona::AssegnaPg() {
  avatars().find(scene());
  CoronaPresaPg.fill(false);
}

void Corona::OnTriggerEnter(Collider& other) {
  const int slot = slotOfTag(colliderTag(other), "Pg");
  if (!ownedHere() || Invulnerabile || slot == 0) return;
  if (NetClient* net = app().find<NetClient>())
    net->spawn("FxCambioCorona", object().transform().position(), eulerDegrees(-90, 0, 0));
  CoronaPresaPg.fill(false);
  // The new holder inherits none of the time the last one had gathered towards a point.
  ConteggioPunti = 0.0f;
  Invulnerabile = true;
  CoronaPresaPg[static_cast<std::size_t>(slot - 1)] = true;
}

void Corona::OnFrame() {
  const float dt = app().time().deltaTime();
  if (ownedHere() && Invulnerabile) {
    TempoAttuale += dt;
    if (TempoAttuale >= kProtectionSeconds) {
      TempoAttuale = 0.0f;
      Invulnerabile = false;
    }
  }
  const int holder = holderSlot(CoronaPresaPg);
  if (holder == 0) return;
  if (SceneObject* head = avatars().of(holder).get()) {
    // Attached first and placed second, so the offset counts from the new head in this same frame.
    object().setParent(head, true);
    object().transform().localPosition = kOnHead;
  }
  if (!ownedHere()) return;
  ConteggioPunti += dt;
  // The reset drops any excess: at 0.2 s a frame the point comes at 0.6 s and the next count
  // starts from 0.
  if (ConteggioPunti > kPointSeconds) {
    if (ManagerScript) ManagerScript->slotScores(holder, 1);
    ConteggioPunti = 0.0f;
  }
}

void Corona::OnStreamTick(StateStream& stream, const TickInfo&) {
  streamHolderFlags(stream, CoronaPresaPg);
  streamBool(stream, Invulnerabile);
}

}  // namespace party
