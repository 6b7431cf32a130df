#include <algorithm>

#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "game/match/OwnerDecisions.h"
#include "platform/app/App.h"
#include "platform/net/NetClient.h"

namespace party {

namespace {
// Over a slow, lossy line: some twenty of the owner's ticks, and a resent message or two.
constexpr float kPlaySeenSeconds = 2.0f;

}  // namespace

bool Multiplayer::isOut(int slot) const {
  return state_.Caduto[Slot(slot)];
}

void Multiplayer::setOut(int slot) {
  state_.Caduto[Slot(slot)] = true;
}

void Multiplayer::allOut() {
  for (int slot = 1; slot <= 4; ++slot) setOut(slot);
}

// An owner whose game died stays the room's master until the server drops it, about ten seconds:
// falls in that while were judged by nobody, and an avatar that fell then stays below the level
// for good, so the round would never end. The new owner judges what it saw, and the level
// rebuilds what only an owner keeps. In play it waits a moment first: a client still in the
// countdown starts play only once it sees the new owner's draw timer below zero, and a round
// judged over at once would pass it by.
void Multiplayer::onMasterSwitched(int) {
  if (!matchOwner()) return;
  LevelRules* level = RoundInCorso ? rules() : nullptr;
  if (!level) return judgeSeenFalls();
  level->takeOver(*this);
  seenFallsDue_ = kPlaySeenSeconds;
}

void Multiplayer::judgeSeenFalls() {
  seenFallsDue_ = 0.0f;
  if (!matchOwner()) return;
  for (int slot = 1; slot <= 4; ++slot)
    if (fallsSeen_[static_cast<std::size_t>(slot - 1)]) setOut(slot);
}

void Multiplayer::clearFallFlags() {
  state_.Caduto = {};
  fallsSeen_ = {};
  seenFallsDue_ = 0.0f;
}

void Multiplayer::survivorTick() {
  state_ = owner::survivorsScore(state_);
}

void Multiplayer::lastOutRule() {
  state_ = owner::lastOneOut(state_);
}

void Multiplayer::timerRoutine() {
  if (state_.TempoLivello <= 0.0f) return;
  if (matchOwner()) state_ = owner::roundTimerDown(state_, app().time().deltaTime());
  timerTexts();
}

void Multiplayer::timerTexts() {
  TestoTempoLivello->text = format0(state_.TempoLivello);
  scoreTexts();
}

void Multiplayer::scoreTexts() {
  for (const Slot s : kSlots) PuntT[s]->text = format0(state_.PuntAttualiRound[s]);
}

bool Multiplayer::timeIsOut() const {
  return state_.TempoLivello <= 0.0f;
}

bool Multiplayer::everyoneOut() const {
  return std::all_of(state_.Caduto.begin(), state_.Caduto.end(), [](bool out) { return out; });
}

int Multiplayer::playersStanding() const {
  int in = 0;
  for (int slot = 1; slot <= 4; ++slot)
    if (avatarOf(slot) && !isOut(slot)) ++in;
  return in;
}

bool Multiplayer::roundPutsPlayersOut() const {
  const LevelRules* level = rules();
  return level && level->putsPlayersOut();
}

SceneObject* Multiplayer::spawnShared(const std::string& templateName, const Vec3& position, const Quat& rotation) {
  return net()->spawn(templateName, position, rotation);
}

}  // namespace party
