#pragma once
// Seat tickets: a thief that could guess one would take someone else's seat, so they come from the
// system's cryptographic generator, 128 bits each.
#include <string>

namespace party::rooms {

std::string newSeatTicket();  // wire::kTicketLength hex digits

}  // namespace party::rooms
