#pragma once

namespace party {

class Multiplayer;
struct MatchState;

// What one level adds to the shared round frame: its start actions, its frame rule and its end
// test, plus the few moments where a level has work of its own. One implementation per level,
// listed in one table that the scene gives to the match controller.
class LevelRules {
 public:
  virtual ~LevelRules() = default;
  // At the end of the draw, on every client, once the level is switched on (opening spawns run
  // only on the match owner inside).
  virtual void drawEnd(Multiplayer&) {}
  // The last step of the start of play.
  virtual void start(Multiplayer&) {}
  // Every frame of play, after the draw timer's run-on.
  virtual void frame(Multiplayer& m) = 0;
  // Whether the round is over.
  virtual bool ended(const Multiplayer& m) const = 0;
  // On a client that has just become the match owner during play: what the level keeps on the
  // owner alone, rebuilt from the stream.
  virtual void takeOver(Multiplayer&) {}
  // Every physics step of play (missing objects, parked avatars).
  virtual void physicsStep(Multiplayer&) {}
  // When the round ends, before the level is switched off.
  virtual void roundEnd(Multiplayer&) {}
  // On the return to the menu: the level's objects back to their start state.
  virtual void reset(Multiplayer&) {}

 protected:
  // The part of the match state a level's rules keep (its timer, its streamed draws).
  static MatchState& state(Multiplayer& m);
};

}  // namespace party
