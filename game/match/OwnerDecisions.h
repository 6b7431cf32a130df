#pragma once
#include "game/match/MatchState.h"

namespace party::owner {

// What the match owner decides, each a function of the match state and what happened, giving the
// state that follows. Nothing here reaches the interface or the scene, so a game without a window
// decides the same; the interface shows the state afterwards.

// The round timer of a timed level runs down by dt while any time is left.
MatchState roundTimerDown(MatchState s, float dt);
// A level's tick timer runs up by dt.
MatchState tickTimerUp(MatchState s, float dt);
// Every slot still in scores one point.
MatchState survivorsScore(MatchState s);
// With exactly three out, the last one is set out with two points more.
MatchState lastOneOut(MatchState s);

// The round whose level is drawn now: 0, 1 or 2, and 3 once every round has its level.
int roundBeingDrawn(const MatchState& s);
struct Draw {
  MatchState state;
  bool stands = false;  // false: the level was played this match, and the draw goes on
};
// The level the draw came to, for the round being drawn. It stands in LivelloSel even when refused.
Draw drawLevel(MatchState s, int level);

// The round's points by rank, 80, 60, 40, 20, added to the totals.
MatchState rankRound(MatchState s);

}  // namespace party::owner
