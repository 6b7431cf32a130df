#include "server/rooms/SeatTicket.h"

#include "platform/net/wire/Wire.h"
#include "server/tickets/Crypto.h"

namespace party::rooms {

std::string newSeatTicket() {
  return tickets::toHex(tickets::randomBytes(wire::kTicketLength / 2));
}

}  // namespace party::rooms
