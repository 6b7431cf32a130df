// What a room's host costs the server: its frames' CPU time per second of play, one player and
// three bots, on every level; the busiest one is the figure.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "apps/wiring/AvatarSpawns.h"
#include "apps/wiring/HostPool.h"
#include "bench/Figure.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/net/ClientTransport.h"
#include "server/rooms/MemoryRoomServer.h"

namespace party {
namespace {

using content::Simulation;

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one;
}

// The simulation's room server with its hosts in reach, to read their CPU time.
class MeteredRooms final : public content::SimulatedServer {
 public:
  MeteredRooms(wire::MemoryNetwork& network, std::function<std::uint64_t()> clockMs, std::uint64_t seed,
               std::vector<int> levels)
      : pool_(std::make_shared<wiring::HostPool>(poolOptions(network, seed, std::move(levels)))),
        server_(network, std::move(clockMs), serverOptions(seed)) {}
  ~MeteredRooms() override { pool_.reset(); }
  std::string address() const override { return server_.address(); }
  void pump() override {
    server_.pump();
    pool_->step();
  }
  const std::vector<content::MatchRecord::MatchResult>* hostedMatches() const override { return &pool_->finished(); }
  const wiring::HostPool& pool() const { return *pool_; }

 private:
  static wiring::HostPoolOptions poolOptions(wire::MemoryNetwork& network, std::uint64_t seed,
                                             std::vector<int> levels) {
    wiring::HostPoolOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "party-bench-host";
    o.seed = seed;
    o.levels = std::move(levels);
    o.transport = [&network] { return makeMemoryTransport(network); };
    return o;
  }
  rooms::MemoryRoomServer::Options serverOptions(std::uint64_t seed) const {
    rooms::MemoryRoomServer::Options o;
    o.seed = seed;
    o.spawnPolicy = wiring::avatarSpawns();
    o.hostLauncher = pool_;
    return o;
  }
  std::shared_ptr<wiring::HostPool> pool_;
  rooms::MemoryRoomServer server_;
};

// The host's CPU microseconds per second of the first round's play on the level.
double hostCostOn(int level) {
  Simulation::Options o;
  o.clients = 1;
  o.seed = 5;
  o.dataDir = std::filesystem::temp_directory_path() / "party-bench-host-sim";
  o.levels = {level, (level + 1) % 9, (level + 2) % 9};
  MeteredRooms* rooms = nullptr;
  Simulation sim(o, [&](wire::MemoryNetwork& n, std::function<std::uint64_t()> clock, std::uint64_t seed) {
    auto made = std::make_unique<MeteredRooms>(n, std::move(clock), seed, o.levels);
    rooms = made.get();
    return std::unique_ptr<content::SimulatedServer>(std::move(made));
  });
  Multiplayer& m = sim.match(0);
  const auto playing = [&] { return m.phase() == Multiplayer::Phase::Play; };
  if (!sim.runUntil(playing, 120.0)) return -1.0;
  const double cpu = rooms->pool().frameCpuSeconds(), from = sim.seconds();
  while (playing() && sim.seconds() - from < 60.0) sim.step();
  const double seconds = sim.seconds() - from;
  return seconds > 0 ? (rooms->pool().frameCpuSeconds() - cpu) * 1e6 / seconds : -1.0;
}

double busiest = 0.0;

void host_cpu_us_per_room_second(benchmark::State& state) {
  for (auto _ : state) {
    busiest = 0.0;
    std::string each;
    for (int level = 0; level < 9; ++level) {
      const double us = hostCostOn(level);
      if (us < 0) return state.SkipWithError("a hosted round did not play");
      each += " L" + std::to_string(level) + "=" + std::to_string(static_cast<int>(us));
      busiest = std::max(busiest, us);
    }
    std::printf("host.cpu_us_per_room_second: per level (us per second of play):%s; load average %s\n", each.c_str(),
                loadAverage().c_str());
  }
  bench::setFigure(state, busiest, "us", "one hosted room, one player and three bots, the busiest level");
}
BENCHMARK(host_cpu_us_per_room_second)
    ->Name("host.cpu_us_per_room_second")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// How many such hosts one core steps in real time, from the figure above: the host's frames only,
// not the relay's work for their rooms.
void host_rooms_per_core(benchmark::State& state) {
  for (auto _ : state)
    if (busiest <= 0) return state.SkipWithError("host.cpu_us_per_room_second did not run first");
  std::printf("host.rooms_per_core: 1e6 us / %.0f us per room second; load average %s\n", busiest,
              loadAverage().c_str());
  bench::setFigure(state, 1e6 / busiest, "rooms", "at least 250 at 20 Hz; the hosts' frames alone, busiest level");
}
BENCHMARK(host_rooms_per_core)->Name("host.rooms_per_core")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace party
