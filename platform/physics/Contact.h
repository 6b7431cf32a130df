#pragma once
#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {

class Collider;
class RigidBody;

// One touching pair as seen from one side. The name and tag are copies taken when the contact
// was last seen, so an end reported after the other object was removed still says what it was.
struct Contact {
  Ref<Collider> collider;   // the other collider
  Ref<SceneObject> object;  // its scene object
  Ref<RigidBody> body;      // the body it moves with; empty for a static collider
  std::string name;
  std::string tag;
  Ref<Collider> thisCollider;  // our own collider of the pair
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // points from the other collider towards ours
};

}  // namespace party
