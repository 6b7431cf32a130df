#include <algorithm>

#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/scene/Scene.h"

namespace party {

// Straight into the room, already past "Play": a host has no menu and no lobby.
bool Multiplayer::enterHostedRoom() {
  if (!hosting()) return false;
  if (net()->enterAsHost(hostedRoom_.gameServer, hostedRoom_.ticket) != NetStatus::Sent) {
    hostEnded_ = true;
    return true;
  }
  LogIn = true;
  RicercaGiocatori = CreaCercaStanza = true;
  return true;
}

// Whether a lone player of a public room gets its bots now: the host decides after the wait in a
// hosted room, and the player's game takes them in as they come; elsewhere the player's own game
// decides. Friends in a private room ask for theirs (friendsBotFill).
bool Multiplayer::botsDue(bool waitedLongEnough) const {
  if (inPrivateRoom()) return false;
  if (hosting()) return waitedLongEnough;
  if (net()->roomHosted()) return hostsBotsCame();
  return friendsWay == Friends::None && waitedLongEnough;
}

// A player's game in a hosted room takes the host's bots in as they come.
bool Multiplayer::hostsBotsCame() const {
  return !hosting() && net()->roomHosted() && scene().find("Bot2(Clone)") != nullptr;
}

// A host stays until its match is over and its players are gone, then ends.
void Multiplayer::hostFrame() {
  if (!hosting() || hostEnded_ || !net()->inRoom()) return;
  if (phase() == Phase::MatchEnd && !matchReported_) reportMatchOver();
  const bool noMatch = phase() == Phase::Menu || phase() == Phase::Search;
  if (noMatch && net()->playerCount() == 0) {
    net()->disconnect();
    hostEnded_ = true;
  }
}

// The host alone says who won, once, as its match-end screen shows the placements.
void Multiplayer::reportMatchOver() {
  matchReported_ = true;
  int best = state_.PuntTotali[Slot(1)];
  for (int slot = 2; slot <= 4; ++slot) best = std::max(best, state_.PuntTotali[Slot(slot)]);
  std::uint32_t first = 0;
  for (int slot = 1; slot <= 4; ++slot)
    if (state_.PuntTotali[Slot(slot)] == best && !Bot[Slot(slot)]) first |= 1u << (slot - 1);
  if (first != 0) (void)net()->reportMatchOver(first);
}

}  // namespace party
