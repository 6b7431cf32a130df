#include <filesystem>

#include <benchmark/benchmark.h>

#include "apps/wiring/InMemoryRooms.h"
#include "bench/Figure.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"

namespace party {
namespace {

using content::Simulation;

// One client's recording of a whole four-player match, in KB per played minute. The client
// that is not the match owner takes in the most: everyone's ticks.
void replay_bytes_per_minute(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "party-bench-replay";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "recs");
  double kbPerMinute = 0.0;
  for (auto _ : state) {
    Simulation::Options o;
    o.clients = 4;
    o.dataDir = dir / "data";
    o.recordDir = dir / "recs";
    Simulation sim(o, wiring::inMemoryRooms());
    const auto finished = [&] { return !sim.match(1).object().get<content::MatchRecord>()->finished().empty(); };
    if (!sim.runUntil(finished, 600.0)) state.SkipWithError("the match did not finish");
    const double minutes = sim.seconds() / 60.0;
    sim.leave(1);  // closes its recording
    kbPerMinute = static_cast<double>(std::filesystem::file_size(dir / "recs" / "client2.rec")) / 1024.0 / minutes;
  }
  bench::setFigure(state, kbPerMinute, "KB/min", "at most 300");
  std::filesystem::remove_all(dir);
}
BENCHMARK(replay_bytes_per_minute)->Name("replay.bytes_per_minute")->Iterations(1);

}  // namespace
}  // namespace party
