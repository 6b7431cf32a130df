#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {
class Multiplayer;
}

namespace party::content {

// The game events a player hears. Some are sounded by the game's own sound objects (a drop, the
// ball, the round's end); the rest by a cue of their own here.
enum class Cue {
  CrownTaken,
  CrownLost,
  BombPassed,
  FuseNearEnd,
  BallTaken,
  PunchLanded,
  DropGood,
  DropBad,
  TileCracking,
  WallPassing,
  LastStanding,
  RoundWon,
  MenuClick,
  ChestReveal,
};
inline constexpr int kCueCount = 14;

// The object that holds the cues; the objects that notice an event find it by this name.
inline constexpr std::string_view kEventCues = "SuoniEventi";

std::string_view cueName(Cue cue);

// Plays each event's cue and keeps the list of events heard, with their times, so a captured
// run can be checked against what the speakers played.
class EventCues : public Component {
 public:
  struct Heard {
    Cue cue;
    double at;  // app seconds
  };

  // Sounds the cue (when it has its own) and writes it down.
  void heard(Cue cue);
  // The fuse's short tick, repeated faster as the bomb nears its end.
  void fuseTick();
  const std::vector<Heard>& log() const { return log_; }

  // Its sources join the match's effects, so the effects slider sets them too.
  void build(Multiplayer& match);

 private:
  std::array<Ref<AudioSource>, kCueCount> sounds_;
  Ref<AudioSource> tick_;
  std::vector<Heard> log_;
};

// The scene's cue player; null in scenes built without one.
EventCues* eventCues(Scene& scene);

}  // namespace party::content
