/*
 * Turns what a client sees of an avatar into animation parameters. A PunchAnimation calls
 * punched() on the nearest avatar when it is created and hit() on the first avatar it touches.
 * Both only start timers, which AvatarMotion counts down each frame and writes to the controller
 * together with speed, fall and lobby state.
 */
#include "content/objects/AvatarMotion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/match/Multiplayer.h"
#include "game/minigames/SlotAvatars.h"
#include "platform/app/App.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"

namespace party::content {

namespace {

// A throw comes from "SpawnPugno", about a unit from its avatar; a copy may lag a little behind.
constexpr float kThrowerReach = 2.5f;

AvatarMotion* motionOf(SceneObject* avatar) { return avatar ? avatar->get<AvatarMotion>() : nullptr; }

}  // namespace

void AvatarMotion::OnCreate() {
  if (SceneObject* manager = scene().find("Manager2")) match_ = manager->get<Multiplayer>();
}

bool AvatarMotion::inLobby() const {
  if (!match_) return false;
  const Multiplayer::Phase phase = match_->phase();
  return phase == Multiplayer::Phase::Search || phase == Multiplayer::Phase::Seated;
}

void AvatarMotion::OnFrame() {
  if (!controller) return;
  const float dt = app().time().delta;
  const Vec3 at = object().transform().position();
  // The first frame has no earlier position, so it counts as standing still.
  Vec3 moved = placed_ ? at - last_ : Vec3(0.0f);
  last_ = at;
  placed_ = true;
  // Guards the divisions by dt below; last_ is already stored, so movement in such a frame is
  // dropped.
  if (dt <= 0.0f) return;
  // A jump of a few units in one frame is a teleport to a seat or a spawn, not running.
  if (glm::length(moved) > 2.0f) moved = Vec3(0.0f);
  const float ground = std::hypot(moved.x, moved.z) / dt;
  // Smooths the jitter of single frames: at 60 frames per second a fifth of the gap closes each
  // time.
  speed_ += (ground - speed_) * std::min(1.0f, dt * 12.0f);
  punch_ = std::max(0.0f, punch_ - dt);
  hit_ = std::max(0.0f, hit_ - dt);
  controller->setFloat(kSpeedParameter, speed_);
  controller->setFloat(kPunchParameter, punch_ / kPunchSeconds);
  controller->setBool(kHitParameter, hit_ > 0.0f);
  // Losing 0.1 units in a sixtieth of a second is 6 units per second, so a fall.
  controller->setBool(kFallParameter, -moved.y / dt > kFallSpeed);
  controller->setBool(kWaveParameter, inLobby());
}

void PunchAnimation::OnCreate() {
  const Vec3 at = object().transform().position();
  AvatarMotion* thrower = nullptr;
  float nearest = kThrowerReach;
  for (int slot = 1; slot <= 4; ++slot) {
    SceneObject* avatar = scene().findWithTag("Pg" + std::to_string(slot));
    const float away = avatar ? glm::length(avatar->transform().position() - at) : nearest;
    // A missing avatar was given the current nearest distance, so it is skipped here too, as is
    // one out of reach.
    if (away >= nearest) continue;
    nearest = away;
    thrower = motionOf(avatar);
  }
  if (thrower) thrower->punched();
}

void PunchAnimation::OnContactBegin(const Contact& contact) {
  if (landed_ || !contact.collider) return;
  const int slot = slotOfTag(colliderTag(*contact.collider), "Pg");
  if (AvatarMotion* motion = slot ? motionOf(scene().findWithTag("Pg" + std::to_string(slot))) : nullptr) {
    // Set only when an avatar is met, so touching something else first does not use up the blow.
    landed_ = true;
    motion->hit();
  }
}

}  // namespace party::content
