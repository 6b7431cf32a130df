#include "server/rooms/Master.h"

namespace party::rooms {

using namespace party::wire;

// One seat at a time per identity: a player who dropped goes back to its seat rather than into a
// second match, and one account does not play two matches at once.
bool Master::seatedElsewhere(PeerId peer, Kind operation) {
  const Session* s = session(peer);
  if (!s || s->verifiedUser.empty()) return false;
  const auto seat = directory_.seatOf(s->verifiedUser);
  if (!seat.value) return false;
  if (seat.value->held) {
    send(peer, SeatWaiting{seat.value->room, seat.value->seat});
    refuse(peer, operation, ErrorCode::SeatedElsewhere, "your seat in a match under way is waiting for you");
  } else {
    refuse(peer, operation, ErrorCode::SeatedElsewhere, "you are playing a match on another device");
  }
  return true;
}

// A signed-in player on another device, or whose seat file is lost, learns of its held seat.
void Master::offerHeldSeat(PeerId peer, const std::string& user) {
  const auto seat = directory_.seatOf(user);
  if (seat.value && seat.value->held) send(peer, SeatWaiting{seat.value->room, seat.value->seat});
}

}  // namespace party::rooms
