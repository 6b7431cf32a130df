/*
 * Ages the waits for the owner's values frame by frame; a stream read resets those it brought, and
 * any read at all ends the owner's silence.
 */
#include "game/match/OwnerClock.h"

namespace party {

void OwnerClock::frame(int phase, float dt) {
  if (phase != phase_) {
    phase_ = phase;
    inPhase_ = 0.0f;
  } else {
    inPhase_ += dt;
  }
  drawTimer_ += dt;
  roundTimer_ += dt;
  shownTotals_ += dt;
  anyTick_ += dt;
}

void OwnerClock::taken(const MatchStateRead& read) {
  anyTick_ = 0.0f;
  if (read.drawTimer) drawTimer_ = 0.0f;
  if (read.roundTimer) roundTimer_ = 0.0f;
  if (read.shownTotals) shownTotals_ = 0.0f;
}

}  // namespace party
