#pragma once
#include <optional>

#include "platform/scene/Transform.h"

namespace party {

class Multiplayer;
class SceneObject;
struct MatchState;

// A box in world space, edges included.
struct LevelArea {
  Vec3 min{0.0f}, max{0.0f};
  bool holds(const Vec3& at) const;
  LevelArea grown(const Vec3& below, const Vec3& above) const { return {min - below, max + above}; }
};

// What a bot does in a level's play; its brain has one way of playing for each kind.
struct BotPlan {
  // Refuge: it goes where the level's rules say it is safe (LevelRules::botRefuge), else stays.
  enum class Kind { Idle, Crown, Crossing, Drops, Bomb, Waiting, Hexagon, Ball, Refuge };
  Kind kind = Kind::Idle;
  int lo = 0, hi = 0;            // the waypoints it draws from (Waiting: 0..hi)
  bool keepWaypoint = false;     // Crossing with no waypoints of its own: the one it has
  float wait = 0.0f;             // Waiting: seconds at each waypoint
  bool stopsAtWall = false;      // Waiting: a wall touched ends its play
  const char* target = nullptr;  // the shared object it goes for, found at its first contact
};

// What one level adds to the shared round frame: its start actions, its frame rule and its end
// test, plus the few moments where a level has work of its own. One implementation per level,
// holding its own level's parts, listed in one table that the scene gives to the match controller.
class LevelRules {
 public:
  static constexpr float kRoundSeconds = 45.0f;

  virtual ~LevelRules() = default;
  // Whether a fall flag takes the slot out of play, its avatar held on its seat; elsewhere the
  // avatar plays on.
  virtual bool fallDropsOut() const { return false; }
  // Whether the round puts players out one after another, the last one standing counted (an
  // arrival at a finish is not a way out).
  virtual bool putsPlayersOut() const { return false; }
  // The round timer's start; none where the round has no timer.
  virtual std::optional<float> roundSeconds() const { return kRoundSeconds; }
  // Whether play shows the punch and its ring.
  virtual bool punches() const { return true; }
  // Whether the level's guide ends with the punch key, the one way to play it.
  virtual bool guideNamesPunch() const { return false; }
  // What a bot does in play.
  virtual BotPlan botPlan(const Multiplayer&) const { return {}; }
  // Where an avatar can be while the level under root is played: over its solid ground and
  // walls, with room to fall off them. Nothing when it has nothing solid.
  virtual std::optional<LevelArea> area(const SceneObject& root) const;
  // For a Refuge plan: where the bot in the slot, standing at `at`, should go now; none where it
  // is safe.
  virtual std::optional<Vec3> botRefuge(const Multiplayer&, int slot, const Vec3& at) const {
    (void)slot, (void)at;
    return std::nullopt;
  }
  // On the owner, as it draws this level for the round.
  virtual void drawn(Multiplayer&) {}
  // Every frame of the draw once the level is drawn, on every client.
  virtual void drawFrame(Multiplayer&) {}
  // At "START" of the countdown, on every client.
  virtual void countdownEnd(Multiplayer&) {}
  // Every frame of the results of a match that played this level.
  virtual void results(Multiplayer&) {}
  // An avatar went into a fall volume standing at `at`, on every client.
  virtual void fallSeen(Multiplayer&, const Vec3& at) { (void)at; }
  // The local player's avatar fell: the view it watches from, at once.
  virtual void localFall(Multiplayer&) {}
  // The local player is out on a level where that drops it: the view it watches from, every step.
  virtual void spectate(Multiplayer&) {}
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
  // When the round ends, before the avatars go back to their seats.
  virtual void roundEnd(Multiplayer&) {}
  // On the return to the menu: the level's objects back to their start state.
  virtual void reset(Multiplayer&) {}
  // The three below run on every level, in level order. At the end of every round, before the
  // played level's roundEnd: what the level leaves in the scene between rounds goes.
  virtual void clearRound(Multiplayer&) {}
  // A new match: what the level drew or found for the last one goes.
  virtual void clearMatch(Multiplayer&) {}
  // Its follow and far cameras off.
  virtual void camerasOff() {}

 protected:
  // The part of the match state a level's rules keep (its timer, its streamed draws).
  static MatchState& state(Multiplayer& m);

  // The round rules the levels share. Every slot still in scores one point.
  static void survivorTick(Multiplayer& m);
  // With exactly three out, the last one is set out with two points more.
  static void lastOutRule(Multiplayer& m);
  static void allOut(Multiplayer& m);
  // The round timer counting down to 0 on the owner, with the timer and score texts.
  static void timerRoutine(Multiplayer& m);
  // The round's seconds and scores shown as the state holds them.
  static void timerTexts(Multiplayer& m);
  static void scoreTexts(Multiplayer& m);
  static bool timeIsOut(const Multiplayer& m);
  static bool everyoneOut(const Multiplayer& m);
};

}  // namespace party
