#include <ctime>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/Simulation.h"
#include "game/match/Multiplayer.h"

namespace party {
namespace {

using content::Simulation;

Simulation::Options options(int clients) {
  Simulation::Options o;
  o.clients = clients;
  o.dataDir = std::filesystem::temp_directory_path() / "party-bench-sim";
  return o;
}

bool allSeated(Simulation& sim) {
  for (int i = 0; i < sim.size(); ++i)
    if (!sim.match(i).PartitaIniziata) return false;
  return true;
}

// Wall time from start to all four clients seated, on the virtual clock.
void sim_seat_4_clients_ms(benchmark::State& state) {
  for (auto _ : state) {
    Simulation sim(options(4), wiring::inMemoryRooms());
    if (!sim.runUntil([&] { return allSeated(sim); }, 30.0)) state.SkipWithError("the clients did not seat");
  }
}
BENCHMARK(sim_seat_4_clients_ms)->Name("sim.seat_4_clients_ms")->Unit(benchmark::kMillisecond)->Iterations(3);

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU time of one client's frame with four avatars resting on their seats.
void sim_frame_cpu_us(benchmark::State& state) {
  Simulation sim(options(4), wiring::inMemoryRooms());
  if (!sim.runUntil([&] { return allSeated(sim); }, 30.0)) state.SkipWithError("the clients did not seat");
  sim.run(5.0);
  App& app = *sim.client(0).app;
  for (auto _ : state) {
    const double start = cpuSeconds();
    app.frame();
    state.SetIterationTime(cpuSeconds() - start);
  }
}
BENCHMARK(sim_frame_cpu_us)->Name("sim.frame_cpu_us")->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace party
