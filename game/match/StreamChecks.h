#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "game/match/LevelRules.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace party {

class Multiplayer;

// What this client takes from the others' streams. A value no honest game sends (not finite,
// off the match's ground, faster than a body moves, a rotation that is none) is ignored, so the
// copy keeps its last good state; it is counted, and the first one from each sender is logged.
// One per scene, on "Manager2" beside the match controller.
class StreamChecks : public Component {
 public:
  // How fast a body goes: running with a shove behind it, and falling from where avatars are
  // spawned above their seats.
  static constexpr float kGroundSpeed = 15.0f;
  static constexpr float kFallSpeed = 60.0f;
  // Anything else that streams a body (the ball), whatever hits it.
  static constexpr float kObjectSpeed = 100.0f;
  // How far from its thrower's avatar a punch's copy may start: the throw point, and the copy
  // being behind by a tick or two.
  static constexpr float kPunchReach = 3.0f;
  // What a copy's track may be off by without any time passing: ticks that arrive together.
  static constexpr float kJumpSlack = 3.0f;
  // While its ticks keep coming refused, a track is taken up again no faster than this: a body an
  // honest game moved too fast is taken again in a while, a teleport is not.
  static constexpr float kRegainSpeed = 2.0f;

  struct Body {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 velocity{0.0f};
  };
  // The last body taken for one copy, when on this client's clock, and when its last tick came.
  struct Track {
    std::optional<Vec3> position;
    double at = 0.0;
    double heard = 0.0;
  };

  void OnCreate() override;

  // Whether the body streamed for the copy `copy` (an avatar when tagged "Pg1".."Pg4") can be
  // taken; a refused one is counted against the sender. A taken one moves the track on.
  bool takesBody(std::uint32_t sender, const SceneObject& copy, const Body& body, Track& track);
  // Whether a punch spawned by another player starts where one of that player's avatars throws
  // it, and flies straight; a refused one is counted against the sender.
  bool takesPunch(const SceneObject& punch);
  // Counts values refused from the sender, logging the first.
  void refuse(std::uint32_t sender, std::string_view what, int count = 1);

  int refused() const;
  int refusedFrom(std::uint32_t sender) const;

 private:
  // The first test the body fails, or nothing.
  const char* fault(int slot, const Body& body, const Track& track) const;
  bool onGround(const Vec3& at) const;
  bool placedByTheGame(int slot, const Vec3& at) const;
  const std::optional<LevelArea>& areaOfLevel(int level) const;

  Multiplayer* match_ = nullptr;
  std::map<std::uint32_t, int> refused_;                   // by sender
  mutable std::map<int, std::optional<LevelArea>> areas_;  // by level, gathered once
};

}  // namespace party
