/*
 * Makes the random ids that stand for a promised seat and words the refusal a player reads when
 * redeeming one fails.
 */
#include "server/rooms/SeatTicket.h"

#include "server/tickets/Crypto.h"

namespace party::rooms {

std::string newSeatTicket() {
  // Each byte becomes two hex digits, hence half the length.
  return tickets::toHex(tickets::randomBytes(wire::kTicketLength / 2));
}

std::string ticketRefusal(wire::ErrorCode code) {
  switch (code) {
    case wire::ErrorCode::NameTaken:
      return "your reservation lapsed and the name was taken meanwhile";
    case wire::ErrorCode::RoomFull:
      return "your reserved seat lapsed and went to another player";
    case wire::ErrorCode::RoomClosed:
      return "your reserved seat lapsed and the room has closed";
    case wire::ErrorCode::RoomGone:
      return "your reserved seat lapsed and the room is gone";
    // Also takes codes not listed above.
    default:
      return "that seat ticket was never issued or is used already";
  }
}

}  // namespace party::rooms
