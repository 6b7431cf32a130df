/*
 * Translates between tags and slot numbers, which run from 1 to 4 and have 0 for no slot.
 */
#include "game/minigames/SlotAvatars.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/base/Check.h"
#include "platform/scene/Scene.h"

namespace party {

int slotOfTag(std::string_view tag, std::string_view prefix) {
  // The exact length rules out longer numbers: "Pg12" fails here with prefix "Pg", while "Pg7"
  // passes and fails the digit range below.
  if (tag.size() != prefix.size() + 1 || !tag.starts_with(prefix)) return 0;
  const char digit = tag.back();
  return digit >= '1' && digit <= '4' ? digit - '0' : 0;
}

const std::string& colliderTag(const Collider& collider) {
  const std::string& own = collider.object().tag();
  if (own != "Untagged") return own;
  const RigidBody* body = collider.attachedBody();
  return body ? body->object().tag() : own;
}

void AvatarFields::find(const Scene& scene) const {
  // k is zero-based and the tags are not: pg[0] receives "Pg1".
  for (int k = 0; k < 4; ++k) *pg[k] = scene.findWithTag("Pg" + std::to_string(k + 1));
}

const Ref<SceneObject>& AvatarFields::of(int slot) const {
  check(slot >= 1 && slot <= 4, "slot out of 1..4");
  return *pg[slot - 1];
}

}  // namespace party
