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

// The hot-potato bomb. Its owner (the match owner) decides every pass and times the protection;
// every client seats it on the holder's head from the streamed flags and sets the running speeds.
// The fuse and the explosion belong to the level's round rules.
class Bomba : public Component, public StreamObserver, public HeldObject {
 public:
  std::array<bool, 4> BombaPg{};
  bool Invulnerabile = false;
  float TempoAttuale = 0.0f;
  Ref<NetworkView> VistaRete;
  Ref<Multiplayer> ManagerScript;
  Ref<SceneObject> Pg1, Pg2, Pg3, Pg4;

  static constexpr float kProtectionSeconds = 1.0f;
  static constexpr float kHolderRunFactor = 1.3f;
  static constexpr float kOthersRunFactor = 1.2f;

  // Seats the bomb on the current holder at once; with no holder it stays where it is.
  void Spostamento();

  void OnCreate() override;
  void OnFrame() override;
  void OnTriggerEnter(Collider& other) override;
  void OnStreamTick(StateStream& stream, const TickInfo& info) override;

  const std::array<bool, 4>& holderFlags() const override { return BombaPg; }

 private:
  bool ownedHere() const;
  AvatarFields avatars() { return {{&Pg1, &Pg2, &Pg3, &Pg4}}; }
  void runningFactors(int holder);
};

}  // namespace party
