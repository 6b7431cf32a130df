/*
 * Works out the state that follows each decision of the owner. The state comes in by value and
 * goes back changed, so nothing happens to the match until the caller assigns the result.
 */
#include "game/match/OwnerDecisions.h"

#include "game/match/Standings.h"

namespace party::owner {

MatchState roundTimerDown(MatchState s, float dt) {
  if (s.TempoLivello > 0.0f) s.TempoLivello -= dt;
  return s;
}

MatchState tickTimerUp(MatchState s, float dt) {
  s.TempoLivello += dt;
  return s;
}

MatchState survivorsScore(MatchState s) {
  for (const Slot slot : kSlots)
    if (!s.Caduto[slot]) ++s.PuntAttualiRound[slot];
  return s;
}

MatchState lastOneOut(MatchState s) {
  int in = 0;
  Slot last(1);
  for (const Slot slot : kSlots)
    if (!s.Caduto[slot]) ++in, last = slot;
  // Once the last slot is set out, a repeated call finds none in and adds no second bonus.
  if (in != 1) return s;
  s.Caduto[last] = true;
  s.PuntAttualiRound[last] += 2;
  return s;
}

int roundBeingDrawn(const MatchState& s) {
  // A level of -1 marks a round not yet drawn; rounds are filled in order.
  return s.LvRound1 == -1 ? 0 : s.LvRound2 == -1 ? 1 : s.LvRound3 == -1 ? 2 : 3;
}

Draw drawLevel(MatchState s, int level) {
  s.LivelloSel = level;
  switch (roundBeingDrawn(s)) {
    case 0:
      s.LvRound1 = level;
      return {s, true};
    case 1:
      // If round 1 had level 5 and 5 comes again, LvRound2 stays -1, so the next draw is still for
      // round 2.
      if (level == s.LvRound1) return {s, false};
      s.LvRound2 = level;
      return {s, true};
    case 2:
      if (level == s.LvRound1 || level == s.LvRound2) return {s, false};
      s.LvRound3 = level;
      return {s, true};
    default:
      return {s, false};
  }
}

MatchState rankRound(MatchState s) {
  const std::array<int, 4> points = roundPoints(s.PuntAttualiRound.values);
  for (std::size_t k = 0; k < 4; ++k) {
    s.PuntRound.values[k] = points[k];
    // Totals accumulate while PuntRound is overwritten, so this must run once per round.
    s.PuntTotali.values[k] += points[k];
  }
  return s;
}

}  // namespace party::owner
