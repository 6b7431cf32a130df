#pragma once
#include "game/match/MatchState.h"

namespace party {

// On a client that does not own the match: how long the owner's timers have gone without a
// good value from its stream, and how long this client has been in its phase. A silent owner,
// or one whose values are refused, then holds nobody: the client counts on by itself.
class OwnerClock {
 public:
  // Some ten of the owner's ticks missed in a row: it has stopped, or what it sends is refused.
  static constexpr float kLate = 0.5f;

  // Every frame, before the phase's branch; phase is any number naming it.
  void frame(int phase, float dt);
  void taken(const MatchStateRead& read);
  // The results begin with the totals shown as they stand.
  void roundEnded(const PerSlot<float>& shown) {
    ++roundsEnded_;
    shown_ = shown;
  }
  void matchLeft() { roundsEnded_ = 0; }

  int phase() const { return phase_; }
  float inPhase() const { return inPhase_; }
  int roundsEnded() const { return roundsEnded_; }
  bool drawTimerLate() const { return late(drawTimer_); }
  bool roundTimerLate() const { return late(roundTimer_); }
  bool shownTotalsLate() const { return late(shownTotals_); }
  // Nothing at all from the owner for a while: it is gone, and nobody else decides the round.
  bool ownerSilent() const { return late(anyTick_); }
  // This client's own count-up of the shown totals in the results.
  PerSlot<float>& shown() { return shown_; }

 private:
  // Timed from the last good value or the phase's start, whichever came later.
  bool late(float since) const { return since > kLate && inPhase_ > kLate; }

  int phase_ = -1;
  float inPhase_ = 0.0f;
  int roundsEnded_ = 0;
  PerSlot<float> shown_;
  float drawTimer_ = 0.0f, roundTimer_ = 0.0f, shownTotals_ = 0.0f, anyTick_ = 0.0f;
};

}  // namespace party
