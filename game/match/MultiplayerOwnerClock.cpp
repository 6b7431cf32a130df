#include <algorithm>

#include "game/match/Multiplayer.h"
#include "platform/app/App.h"

namespace party {

namespace {
// How much longer than its own length a phase waits on the owner before this client moves on.
constexpr float kGrace = 3.0f;
constexpr float kSeatedLongest = 7.0f + kGrace;
constexpr float kDrawLongest = 4.0f + kGrace;
constexpr float kCountdownLongest = 5.49f + kGrace;
constexpr float kMatchEndLongest = 4.0f + kGrace;
constexpr float kTotalsPerFrame = 0.3f;
}  // namespace

void Multiplayer::followOwner() {
  const Phase now = phase();
  if (static_cast<int>(now) != ownerClock_.phase()) {
    if (now == Phase::Results) ownerClock_.roundEnded(state_.PuntTotaliAnim);
    if (now == Phase::Menu || now == Phase::Search) ownerClock_.matchLeft();
  }
  ownerClock_.frame(static_cast<int>(now), app().time().deltaTime());
  switch (now) {
    case Phase::Seated:
      return countDown(state_.TempoSelLivello, ownerClock_.drawTimerLate(), kSeatedLongest);
    case Phase::Countdown:
      return countDown(state_.TempoSelLivello, ownerClock_.drawTimerLate(), kCountdownLongest);
    case Phase::Play:
      if (state_.TempoSelLivello > -5.0f) countDown(state_.TempoSelLivello, ownerClock_.drawTimerLate(), std::nullopt);
      return followRoundTimer();
    case Phase::Results:
      return countUpTotals();
    case Phase::MatchEnd:
      return countUpMatchEnd();
    default:
      return;
  }
}

// The owner counts its timer down; the others take its values, count on by themselves while
// those are late, and never wait longer than the phase can last.
void Multiplayer::countDown(float& timer, bool late, std::optional<float> longest) {
  if (matchOwner() || late) timer -= app().time().deltaTime();
  if (!matchOwner() && longest) timer = std::min(timer, *longest - ownerClock_.inPhase());
}

// A timed level's clock; the owner's own counting is the level's.
void Multiplayer::followRoundTimer() {
  const LevelRules* level = rules();
  const std::optional<float> seconds = level ? level->roundSeconds() : std::nullopt;
  if (matchOwner() || !seconds || state_.TempoLivello <= 0.0f) return;
  countDown(state_.TempoLivello, ownerClock_.roundTimerLate(), *seconds + kGrace);
}

// The owner draws the round's level before its countdown begins: until its draw is here, nothing
// the owner's timer does ends this client's draw.
bool Multiplayer::roundLevelCame() const {
  const int drawn = (state_.LvRound1 != -1) + (state_.LvRound2 != -1) + (state_.LvRound3 != -1);
  return drawn > ownerClock_.roundsEnded();
}

// A draw whose owner is silent, or sends no usable timer, ends on this client's own time.
bool Multiplayer::leavesDrawAlone() const {
  return ownerClock_.drawTimerLate() || ownerClock_.inPhase() > kDrawLongest;
}

// The owner counts the shown totals up to the totals, and the others show its count. They count
// too, keeping the higher of the two: an owner whose count stands still, or goes back, holds
// nobody in the results.
void Multiplayer::countUpTotals() {
  PerSlot<float>& shown = matchOwner() ? state_.PuntTotaliAnim : ownerClock_.shown();
  for (std::size_t k = 0; k < 4; ++k) {
    const auto total = static_cast<float>(state_.PuntTotali.values[k]);
    float& v = shown.values[k];
    if (!matchOwner()) v = std::max(v, state_.PuntTotaliAnim.values[k]);
    if (v < total) v += kTotalsPerFrame;
    if (v > total) v = total;
  }
  state_.PuntTotaliAnim = shown;
}

void Multiplayer::countUpMatchEnd() {
  if (matchOwner() || ownerClock_.roundTimerLate()) state_.TempoLivello += app().time().deltaTime();
  if (!matchOwner()) state_.TempoLivello = std::max(state_.TempoLivello, ownerClock_.inPhase() - kGrace);
}

// The owner ranks the round; when it has gone silent, the others rank from its last values, so
// the round still counts for whoever owns the match next.
bool Multiplayer::ranksHere() const {
  return matchOwner() || ownerClock_.ownerSilent();
}

}  // namespace party
