#pragma once
#include "content/sim/Simulation.h"
#include "server/rooms/MatchTickets.h"

namespace party::wiring {

// The room server on the simulation's in-memory network, seeded like the simulation; with the
// accounts server's keys it verifies signed-in players and gives rooms of four their match ticket.
content::ServerFactory inMemoryRooms(rooms::TicketKeys keys = {});

}  // namespace party::wiring
