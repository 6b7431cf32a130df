#include "game/match/Multiplayer.h"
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
