/*
 * Each physics step turns the stick's axes into a direction on the ground as the camera sees it,
 * and Movimento converts that into a turn and a forward amount in the avatar's own frame. Those
 * two values rotate the avatar and feed the animation. The step sets no velocity: OnRootMotion
 * derives it from the displacement of the animation.
 */
#include "game/characters/MovimentoPg.h"

#include <cmath>

#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace party {

void MovimentoPg::OnCreate() {
  Corpo = object().get<RigidBody>();
  Animazione = object().get<AnimationController>();
  // Contacts must not spin or topple the body; its rotation is set by ApplicaRotazioneExtra.
  if (Corpo) Corpo->setConstraints(Freeze::Rotation);
  Renderer* renderer = app().find<Renderer>();
  Camera* main = renderer ? renderer->mainCamera() : nullptr;
  if (!main)
    app().log().write("Nessuna camera principale trovata (" + object().name() + ")");
  else
    PosCam = main;
}

void MovimentoPg::OnPhysicsStep() {
  const Input* input = app().find<Input>();
  const glm::vec2 axes = input ? input->axes().value(JoyScript) : glm::vec2(0.0f);
  const float h = axes.x, v = axes.y;
  Vec3 forward(0, 0, 1), right(1, 0, 0);
  if (PosCam) {
    const Transform& cam = PosCam->object().transform();
    forward = cam.forward();
    // Flattened before normalising, so a camera that looks down does not shorten or tilt the
    // forward direction.
    forward.y = 0.0f;
    const float len = glm::length(forward);
    // As the engine normalises: a vector too short to have a direction becomes zero.
    forward = len > 1e-5f ? forward / len : Vec3(0.0f);
    PosCamFrontale = forward;
    right = cam.right();
  }
  const Vec3 Muovi = v * forward + h * right;
  MovCamera = Muovi;
  Movimento(Muovi);
}

void MovimentoPg::Movimento(Vec3 Muovi) {
  // A diagonal (1, 1) is cut from about 1.41 to 1, while a half push stays at 0.5.
  if (glm::length(Muovi) > 1.0f) Muovi = glm::normalize(Muovi);
  const Vec3 local = glm::inverse(object().transform().rotation()) * Muovi;
  // Input straight to the avatar's right gives a turn of pi/2 and a forward amount of 0.
  ValoreRotazione = std::atan2(local.x, local.z);
  ValoreSpostamentoAvanti = local.z;
  ApplicaRotazioneExtra();
  AggiornaAnimazione(local);
}

void MovimentoPg::ApplicaRotazioneExtra() {
  // With the default rates, forward 0 turns at 180, 0.5 at 270 and 1 at 360; a backward amount
  // clamps to 0.
  const float weight = glm::clamp(ValoreSpostamentoAvanti, 0.0f, 1.0f);
  const float turnSpeed = VelRotazioneFermo + (VelRotazione - VelRotazioneFermo) * weight;
  // The turn amount is in radians but is used as degrees: the turn rates were tuned that way.
  const float degrees = turnSpeed * ValoreRotazione * app().time().deltaTime();
  const Quat turn = glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
  const Quat next = object().transform().rotation() * turn;
  if (Corpo)
    Corpo->setRotation(next);
  else
    object().transform().setRotation(next);
}

void MovimentoPg::AggiornaAnimazione(Vec3 Muovi) {
  if (!Animazione) return;
  const float dt = app().time().deltaTime();
  Animazione->setFloat("Avanti", ValoreSpostamentoAvanti, 0.1f, dt);
  Animazione->setFloat("Ruota", ValoreRotazione, 0.1f, dt);
  Animazione->setSpeed(glm::length(Muovi) > 0.0f ? VelAnimazione : 1.0f);
}

void MovimentoPg::OnRootMotion() {
  const float dt = app().time().deltaTime();
  if (!(dt > 0.0f) || !Animazione || !Corpo) return;
  const Vec3 d = Animazione->deltaPosition();
  const Vec3 v = Corpo->velocity();
  // Displacement over time is velocity: 0.05 in a 0.02 s step gives 2.5 at VelMovimento 1. The
  // vertical part is kept so that falling goes on.
  Corpo->setVelocity({d.x * VelMovimento / dt, v.y, d.z * VelMovimento / dt});
}

}  // namespace party
