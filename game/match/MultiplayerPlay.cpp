#include "game/match/Multiplayer.h"
#include "platform/app/App.h"

namespace party {

// The level's rule every frame, then its end test; the round ends once on every client, in the
// first frame in which the values it holds meet the test.
void Multiplayer::playBranch() {
  LevelRules* level = rules();
  if (!level) return;
  if (seenFallsDue_ > 0.0f && (seenFallsDue_ -= app().time().deltaTime()) <= 0.0f) judgeSeenFalls();
  level->frame(*this);
  if (level->ended(*this)) CalcoloPosizioneClassifica();
}

}  // namespace party
