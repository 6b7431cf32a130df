#pragma once
#include <array>

#include "game/characters/HeldObject.h"
#include "game/minigames/SlotAvatars.h"
#include "platform/net/NetworkView.h"
#include "platform/net/StateStream.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {

class Multiplayer;

// The crown of the keep-away level. Its owner (the match owner, who spawned it) decides who takes
// it, times the protection and scores the holder; every client seats it on the holder's head
// from the streamed holder flags.
class Corona : public Component, public StreamObserver, public HeldObject {
 public:
  Ref<SceneObject> Manager;
  std::array<bool, 4> CoronaPresaPg{};
  bool Invulnerabile = false;
  float TempoAttuale = 0.0f;
  float ConteggioPunti = 0.0f;
  Ref<Multiplayer> ManagerScript;
  Ref<NetworkView> VistaRete;
  Ref<SceneObject> Pg1, Pg2, Pg3, Pg4;

  static constexpr float kProtectionSeconds = 1.0f;
  static constexpr float kPointSeconds = 0.5f;

  // Takes the avatars anew and clears the holder: called right after a new crown is found.
  void AssegnaPg();

  void OnCreate() override;
  void OnFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void OnStreamTick(StateStream& stream, const TickInfo& info) override;

  const std::array<bool, 4>& holderFlags() const override { return CoronaPresaPg; }

 private:
  bool ownedHere() const;
  AvatarFields avatars() { return {{&Pg1, &Pg2, &Pg3, &Pg4}}; }
};

}  // namespace party
