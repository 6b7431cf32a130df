#pragma once
#include "platform/animation/AnimationController.h"
#include "platform/physics/Contact.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {
class Multiplayer;
}

namespace party::content {

// The avatar controller's parameters the figure is posed from, beside the match's own ("Avanti",
// "Ruota", "Corsa", "Vittoria", "Sconfitta").
inline constexpr const char* kSpeedParameter = "Velocita";  // float, ground speed in units per second
inline constexpr const char* kPunchParameter = "Pugno";     // float, 1 as a punch leaves, down to 0
inline constexpr const char* kHitParameter = "Colpito";     // bool, while staggering from a blow
inline constexpr const char* kFallParameter = "Caduta";     // bool, while falling
inline constexpr const char* kWaveParameter = "Saluto";     // bool, waving from the lobby seat

// Writes those parameters on every client, owner and copy alike, from what every client sees:
// how the avatar moves, the punches it throws and takes, and the match's phase.
class AvatarMotion : public Component {
 public:
  static constexpr float kPunchSeconds = 0.35f;
  static constexpr float kHitSeconds = 0.6f;
  // Dropping faster than this is a fall, not a step down.
  static constexpr float kFallSpeed = 3.0f;

  Ref<AnimationController> controller;

  void punched() { punch_ = kPunchSeconds; }
  void hit() { hit_ = kHitSeconds; }

  void OnCreate() override;
  void OnFrame() override;

 private:
  bool inLobby() const;

  Ref<Multiplayer> match_;
  Vec3 last_{0.0f};
  bool placed_ = false;
  float speed_ = 0.0f;
  float punch_ = 0.0f;
  float hit_ = 0.0f;
};

// On a punch, on every client: the avatar that threw it swings, the first one it meets staggers.
class PunchAnimation : public Component {
 public:
  void OnCreate() override;
  void OnContactBegin(const Contact& contact) override;

 private:
  bool landed_ = false;
};

}  // namespace party::content
