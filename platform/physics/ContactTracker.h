#pragma once
// Private to the physics module: turns Bullet's manifolds into one entry per pair of colliders
// and the changes since the last step into begin, stay, end and trigger entry calls.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

class btDispatcher;

namespace party {

class Collider;
class RigidBody;

class ContactTracker {
 public:
  // Reads the pairs touching after this step; calls nothing.
  void collect(btDispatcher& dispatcher, const Registry& registry);
  // Delivers what changed, through handles: anything removed meanwhile is skipped.
  void dispatch();

 private:
  struct Side {
    Ref<Collider> collider;
    Ref<SceneObject> object;
    Ref<SceneObject> bodyObject;  // the body's object when it differs from the collider's
    Ref<RigidBody> body;
    std::string name;
    std::string tag;
  };
  struct Pair {
    Side a, b;
    bool trigger = false;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // from b towards a
  };
  enum class Kind { Begin, Stay, End, Enter };
  struct Event {
    Kind kind;
    Pair pair;
  };
  using Key = std::pair<std::uint64_t, std::uint64_t>;

  static Side sideOf(Collider& collider);
  static void deliver(Kind kind, const Side& self, const Side& other, const Vec3& point, const Vec3& normal);

  std::map<Key, Pair> current_;
  std::map<Key, Pair> previous_;
  std::vector<Event> events_;
};

}  // namespace party
