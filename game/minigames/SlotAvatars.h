#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {

class Collider;
class Scene;

// The N of a tag prefix + N for N = 1..4 ("Pg3" -> 3 with prefix "Pg"), or 0 for any other tag.
int slotOfTag(std::string_view tag, std::string_view prefix);

// The tag a collider answers to: its own object's, or, when that object is untagged, the tag of
// the object whose body it moves with (an avatar's capsule sits on an untagged child).
const std::string& colliderTag(const Collider& collider);

// The four avatars of a slot-indexed component, as found by their tags "Pg1".."Pg4".
struct AvatarFields {
  Ref<SceneObject>* pg[4];
  void find(const Scene& scene) const;
  const Ref<SceneObject>& of(int slot) const;
};

}  // namespace party
