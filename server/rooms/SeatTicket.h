#pragma once
// Seat tickets: a thief that could guess one would take someone else's seat, so they come from the
// system's cryptographic generator, 128 bits each.
#include <string>

#include "platform/net/wire/Wire.h"

namespace party::rooms {

std::string newSeatTicket();  // wire::kTicketLength hex digits

// What the player is told when its ticket seats it nowhere: NotAllowed for one never issued or
// used already, the room's state for one whose reservation lapsed.
std::string ticketRefusal(wire::ErrorCode code);

}  // namespace party::rooms
