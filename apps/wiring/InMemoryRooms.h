#pragma once
#include "content/Simulation.h"

namespace party::wiring {

// The room server on the simulation's in-memory network, seeded like the simulation.
content::ServerFactory inMemoryRooms();

}  // namespace party::wiring
