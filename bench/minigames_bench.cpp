/*
 * Measures the CPU time one client spends on a frame while the crown, the bomb and the ball are
 * held. Four clients in one process run until their matches have started, the match logic is
 * switched off on each, and the owner's client spawns the three objects and gives each a holder.
 * Only then is that client's frame timed, while the other three are not stepped.
 */
#include <ctime>
#include <filesystem>

#include <benchmark/benchmark.h>

#include "apps/wiring/InMemoryRooms.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "game/minigames/Bomba.h"
#include "game/minigames/Corona.h"
#include "game/minigames/Palla.h"
#include "platform/net/NetClient.h"
#include "platform/scene/Scene.h"

namespace party {
namespace {

using content::Simulation;

// Counts the calling thread alone, so time spent waiting and work done on other threads stay out.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU time of the match owner's frame with the crown, the bomb and the ball all held and
// streaming, beside four seated avatars (compare sim.frame_cpu_us, the same room without them).
void minigames_held_objects_frame_cpu_us(benchmark::State& state) {
  Simulation::Options o;
  o.clients = 4;
  o.dataDir = std::filesystem::temp_directory_path() / "party-bench-minigames";
  Simulation sim(o, wiring::inMemoryRooms());
  const auto seated = [&] {
    for (int i = 0; i < 4; ++i)
      if (!sim.match(i).flags().PartitaIniziata) return false;
    return true;
  };
  if (!sim.runUntil(seated, 30.0)) state.SkipWithError("the clients did not seat");
  sim.run(5.0);
  int owner = 0;
  for (int i = 0; i < 4; ++i) {
    sim.match(i).setEnabled(false);  // no round rules: the objects alone
    if (sim.match(i).matchOwner()) owner = i;
  }
  App& app = *sim.client(owner).app;
  auto& net = app.get<NetClient>();
  auto* crown = net.spawn("Corona", {0, -50, 0}, Quat(1, 0, 0, 0))->get<Corona>();
  auto* bomb = net.spawn("Bomba", {5, -50, 0}, Quat(1, 0, 0, 0))->get<Bomba>();
  auto* ball = net.spawn("Palla", {0, -200, 0}, Quat(1, 0, 0, 0))->get<Palla>();
  sim.run(0.5);
  crown->AssegnaPg();
  crown->CoronaPresaPg[1] = true;
  bomb->BombaPg[2] = true;
  ball->PuntoPg[0] = true;
  sim.run(0.5);
  for (auto _ : state) {
    const double start = threadCpuSeconds();
    app.frame();
    // With UseManualTime this value takes the place of the library's wall clock; the reporter in
    // main.cpp reads it as real time and converts it to us.
    state.SetIterationTime(threadCpuSeconds() - start);
  }
}
BENCHMARK(minigames_held_objects_frame_cpu_us)
    ->Name("minigames.held_objects_frame_cpu_us")
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace party
