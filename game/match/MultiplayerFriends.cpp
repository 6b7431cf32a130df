#include "game/match/Multiplayer.h"
#include "platform/net/NetClient.h"
#include "platform/net/RoomCode.h"

namespace party {

namespace {
// Names the letters at fault: a code has none of the look-alikes.
std::string codeNotice(const std::string& typed) {
  const std::string wrong = lettersNotInCodes(typed);
  if (wrong.empty()) return "A room code is seven letters";
  std::string listed;
  for (std::size_t i = 0; i < wrong.size(); ++i)
    listed += (i == 0 ? "" : i + 1 == wrong.size() ? " or " : ", ") + std::string(1, wrong[i]);
  return "A room code has no " + listed + ": codes leave out B, I, L, O, S and Z";
}
}  // namespace

// Create or join, then the search as after "Play": connect, lobby, and on the lobby the room.
bool Multiplayer::playWithFriends(Friends way, const std::string& typedCode) {
  if (RicercaGiocatori || PartitaIniziata) return false;
  friendsNotice.clear();
  if (way == Friends::Join) {
    const auto code = normalizeRoomCode(typedCode);
    if (!code) {
      friendsNotice = codeNotice(typedCode);
      return false;
    }
    typedCode_ = *code;
  }
  friendsWay = way;
  CercaGiocatori();
  // No network: CercaGiocatori shows its own notice and nothing is under way.
  if (!RicercaGiocatori) friendsWay = Friends::None;
  return RicercaGiocatori;
}

bool Multiplayer::placeFriends() {
  if (friendsWay == Friends::None) return false;
  const NetStatus sent = friendsWay == Friends::Create ? net()->createPrivateRoom() : net()->joinRoom(typedCode_);
  if (sent != NetStatus::Sent) friendsFailed("The room service is not ready: try again");
  return true;
}

void Multiplayer::onJoinRoomFailed(int code, const std::string& message) {
  if (seatedElsewhere(code)) return;
  switch (static_cast<wire::ErrorCode>(code)) {
    case wire::ErrorCode::RoomGone:
      return friendsFailed("No room has the code " + typedCode_);
    case wire::ErrorCode::RoomFull:
      return friendsFailed("That room is full");
    case wire::ErrorCode::RoomClosed:
      return friendsFailed("That room's match has started");
    default:
      return friendsFailed("Could not join: " + message);
  }
}

// Back to the panel, with the reason; the connection stays for the next try.
void Multiplayer::friendsFailed(std::string notice) {
  FermaRicercaGiocatori();
  friendsNotice = std::move(notice);
}

void Multiplayer::openToOthers() {
  if (friendsWay != Friends::None && InStanza && !GiocatoriTrovati) (void)net()->showRoom();
}

std::string Multiplayer::friendsCode() const {
  return friendsWay != Friends::None && net()->inRoom() ? net()->roomName() : std::string{};
}

}  // namespace party
