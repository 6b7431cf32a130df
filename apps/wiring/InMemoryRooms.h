#pragma once
#include "content/sim/Simulation.h"
#include "server/rooms/Endpoint.h"
#include "server/rooms/MatchTickets.h"

namespace party::wiring {

// The room server on the simulation's in-memory network, seeded like the simulation; with the
// accounts server's keys it verifies signed-in players and gives rooms of four their match ticket.
// heldSeatMs: how long a dropped player's seat waits for it (0: it is a leaver at once).
content::ServerFactory inMemoryRooms(rooms::TicketKeys keys = {},
                                     std::uint64_t heldSeatMs = rooms::Limits{}.heldSeatMs);

}  // namespace party::wiring
