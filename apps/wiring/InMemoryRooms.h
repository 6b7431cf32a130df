#pragma once
#include <filesystem>
#include <vector>

#include "content/sim/Simulation.h"
#include "server/rooms/Endpoint.h"
#include "server/rooms/MatchTickets.h"

namespace party::wiring {

// Whether the simulated room server hosts its rooms with games of its own.
struct SimulatedHosts {
  bool on = false;
  std::filesystem::path dataDir;  // the hosts' folder
  std::vector<int> levels;        // what the hosts draw, as the simulation's --levels
  bool printLog = false;
  std::string accountsUrl;  // where the hosts report each match's result; empty: nowhere
};

// The room server on the simulation's in-memory network, seeded like the simulation; with the
// accounts server's keys it verifies signed-in players and gives rooms of four their match ticket.
// Hosting, it steps its hosts on the simulation's clock right after itself. heldSeatMs: how long a
// dropped player's seat waits for it (0: it is a leaver at once).
content::ServerFactory inMemoryRooms(rooms::TicketKeys keys = {}, SimulatedHosts hosts = {},
                                     std::uint64_t heldSeatMs = rooms::Limits{}.heldSeatMs);

}  // namespace party::wiring
