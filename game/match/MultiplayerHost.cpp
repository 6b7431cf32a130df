#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/scene/Scene.h"

namespace party {

// Straight into the room, already past "Play": a host has no menu and no lobby.
bool Multiplayer::enterHostedRoom() {
  if (!hosting()) return false;
  if (net()->enterAsHost(hostedRoom.gameServer, hostedRoom.ticket) != NetStatus::Sent) {
    hostEnded_ = true;
    return true;
  }
  LogIn = true;
  RicercaGiocatori = CreaCercaStanza = true;
  return true;
}

// Who brings the bots to a lone player: the host in a hosted room, else the player's own game.
// A private room waits for its friends.
bool Multiplayer::decidesBots() const {
  if (hosting()) return !hostedRoom.privateRoom;
  return !net()->roomHosted();
}

// A player's game in a hosted room takes the host's bots in as they come.
bool Multiplayer::hostsBotsCame() const {
  return !hosting() && net()->roomHosted() && scene().find("Bot2(Clone)") != nullptr;
}

// A host stays until its match is over and its players are gone, then ends.
void Multiplayer::hostFrame() {
  if (!hosting() || hostEnded_ || !net()->inRoom()) return;
  const bool noMatch = phase() == Phase::Menu || phase() == Phase::Search;
  if (noMatch && net()->playerCount() == 0) {
    net()->disconnect();
    hostEnded_ = true;
  }
}

}  // namespace party
