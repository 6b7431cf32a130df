#pragma once
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "content/sim/Simulation.h"

namespace party::test {

// Four autoplaying clients on one room server, the owner drawing these levels in order.
inline content::Simulation::Options fourClients(const std::filesystem::path& dataDir, std::vector<int> levels,
                                                std::uint64_t seed = 5) {
  content::Simulation::Options o;
  o.clients = 4;
  o.seed = seed;
  o.dataDir = dataDir;
  o.levels = std::move(levels);
  return o;
}

}  // namespace party::test
