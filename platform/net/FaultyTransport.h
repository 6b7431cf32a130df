#pragma once
// A poor network between a client and its server, for the simulator and tests: tick datagrams get
// lost, and everything arrives late. Reliable messages (and the connection's own events) are
// delayed but never lost and never overtake each other, as over a real link; ticks are delayed
// each on its own, so jitter may reorder them. Seeded, so a run can be repeated exactly.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/net/ClientTransport.h"

namespace party {

struct LinkFaults {
  double loss = 0.0;     // chance that one tick datagram is lost, each way
  double delayMs = 0.0;  // one-way delay of every packet
  double jitterMs = 0.0; // the delay varies evenly by up to this much either side
  bool any() const { return loss > 0.0 || delayMs > 0.0 || jitterMs > 0.0; }
};

// clockMs is the time the delays are counted on (the simulation's virtual clock).
std::shared_ptr<ClientTransport> makeFaultyTransport(std::shared_ptr<ClientTransport> inner, LinkFaults faults,
                                                     std::function<std::uint64_t()> clockMs, std::uint64_t seed);

}  // namespace party
