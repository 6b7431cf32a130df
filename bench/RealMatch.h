#pragma once
// One real match on a room server: four autoplaying headless game clients over UDP, paced at 60
// frames a second, with every tick they receive timed from its sender's send to its arrival.
#include <cstdint>
#include <vector>

namespace party::bench {

struct RealMatchResult {
  bool finished = false;  // every client finished the match
  int agreeing = 0;       // clients whose match equals the owner's
  std::vector<double> tickMs;  // delivery time of every tick a client received from another
  double simulatedSeconds = 0;
};

RealMatchResult playRealMatch(std::uint16_t masterPort, double maxSeconds = 400.0);

}  // namespace party::bench
