#pragma once
#include "platform/animation/AnimationController.h"
#include "platform/input/VirtualAxes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

// Moves the local player's avatar under its joystick: turns towards the input, relative to the
// camera, and lets the running clip's root motion carry it as horizontal velocity.
// The joystick is reached through its slot's named axes, so an on-screen stick, the keyboard or
// a recorded input can drive the same avatar.
class MovimentoPg : public Component {
 public:
  StickAxes JoyScript;
  float VelRotazione = 360.0f;
  float VelRotazioneFermo = 180.0f;
  float VelMovimento = 1.0f;
  float VelAnimazione = 1.0f;
  float ValoreRotazione = 0.0f;
  float ValoreSpostamentoAvanti = 0.0f;
  Ref<Camera> PosCam;
  Vec3 PosCamFrontale{0.0f};
  Vec3 MovCamera{0.0f};
  Ref<RigidBody> Corpo;
  Ref<AnimationController> Animazione;

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnRootMotion() override;

  void Movimento(Vec3 Muovi);
  void ApplicaRotazioneExtra();
  void AggiornaAnimazione(Vec3 Muovi);
};

}  // namespace party
