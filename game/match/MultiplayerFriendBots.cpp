#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/net/NetworkView.h"
#include "platform/net/RoomCode.h"
#include "platform/scene/Scene.h"

namespace party {

// A private room of one to three friends starts with bots in the empty seats. Closing the room is
// the ask, open to any friend in it (the room service lets anyone close a room); the match owner
// alone answers, with the bots it then runs. The others start once the owner's bots sit in exactly
// the seats they see empty, so a bot spawned by anyone else, or a seat a late leave has not yet
// emptied here, starts nothing.

void Multiplayer::playWithBots() {
  if (InStanza && !GiocatoriTrovati && inPrivateRoom() && net()->playerCount() < 4) (void)net()->closeRoom();
}

// Private rooms are named by their codes, public ones "Room" + a number, which no code can be.
bool Multiplayer::inPrivateRoom() const {
  const NetClient& n = *net();
  if (!n.inRoom()) return false;
  const auto code = normalizeRoomCode(n.roomName());
  return code && *code == n.roomName();
}

void Multiplayer::friendsBotFill(int count) {
  if (count < 1 || count > 3 || !inPrivateRoom() || net()->roomOpen()) return;
  const bool owner = matchOwner();
  if (!owner && !ownersBotsInEmptySeats()) return;
  NumGiocatoriStanza = 4;
  playersFound("loading bots...");
  if (owner) spawnBots();
  markBots();
  pingDisplay();
}

bool Multiplayer::ownersBotsInEmptySeats() const {
  if (!VistaRete) return false;
  const std::uint32_t owner = VistaRete->ownerNumber();
  for (int slot = 2; slot <= 4; ++slot) {
    const SceneObject* bot = scene().find("Bot" + std::to_string(slot) + "(Clone)");
    const NetworkView* view = bot ? bot->getInChildren<NetworkView>() : nullptr;
    const bool ownersBot = view && owner != 0 && view->ownerNumber() == owner;
    if (ownersBot != (Pg[Slot(slot)] == 0)) return false;
  }
  return true;
}

}  // namespace party
