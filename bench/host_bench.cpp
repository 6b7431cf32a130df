// What a room's host costs the server: its frames' CPU time per second of play, one player and
// three bots, on every level; the busiest one is the figure.
#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "apps/wiring/AvatarSpawns.h"
#include "apps/wiring/HostPool.h"
#include "apps/wiring/HostThreads.h"
#include "bench/Figure.h"
#include "bench/NetLoad.h"
#include "content/sim/Simulation.h"
#include "game/match/Multiplayer.h"
#include "platform/net/ClientTransport.h"
#include "server/rooms/MemoryRoomServer.h"
#include "server/rooms/RoomService.h"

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

// ---- How many hosted rooms one host thread carries in real time, over UDP.

// Kept by the room server's process where the measuring one reads it.
struct HostWatch {
  std::atomic<bool> allMade{false};
  std::atomic<std::uint64_t> frames{0}, late{0};  // since every host was made
  std::atomic<double> cpuSeconds{0};              // of the host thread, since then
};

HostWatch* sharedWatch() {
  void* at = mmap(nullptr, sizeof(HostWatch), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  return at == MAP_FAILED ? nullptr : new (at) HostWatch;
}

// In the room server's process: its rooms hosted on one thread, watched once all `rooms` are made.
void hostOnOneThread(rooms::RoomServiceOptions& o, int rooms, HostWatch* watch) {
  wiring::HostPoolOptions options;
  options.dataDir = std::filesystem::temp_directory_path() / "party-bench-hostcap";
  options.seed = 5;
  auto hosts = std::make_shared<wiring::HostThreads>(options, 1);
  o.hostLauncher = hosts;
  std::thread([hosts = std::weak_ptr(hosts), rooms, watch] {
    std::optional<wiring::HostThreads::Pace> from;
    double cpuFrom = 0;
    while (auto h = hosts.lock()) {
      if (!from && h->running() >= static_cast<std::size_t>(rooms))
        from = h->pace(), cpuFrom = h->cpuSeconds(), watch->allMade = true;
      if (from) {
        const auto now = h->pace();
        watch->frames = now.frames - from->frames;
        watch->late = now.late - from->late;
        watch->cpuSeconds = h->cpuSeconds() - cpuFrom;
      }
      h.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }).detach();
}

struct HostedRun {
  bench::LoadResult load;
  std::uint64_t frames = 0, late = 0;
  double cpuSeconds = 0;
  bool allMade = false;
  double lossPercent() const {
    return load.expected ? 100.0 * static_cast<double>(load.expected - std::min(load.expected, load.received)) /
                               static_cast<double>(load.expected)
                         : 100.0;
  }
  bool holds() const {
    return load.ran && allMade && load.p99Ms <= 2.0 && lossPercent() <= 0.1 && frames >= 120 && late * 100 <= frames;
  }
};

const std::vector<int> kServerCores = bench::cores(6, 5), kLoadCores = bench::cores(11, 4);

std::string coreList(const std::vector<int>& cores) {
  std::string out;
  for (const int c : cores) out += (out.empty() ? "" : ",") + std::to_string(c);
  return out;
}

// Rooms of four load players, each room hosted, on a room server whose rooms are all hosted on
// one thread; measured for three seconds once every host is in.
HostedRun hostedLoad(int rooms) {
  HostWatch* watch = sharedWatch();
  HostedRun run;
  if (!watch) return run;
  bench::RelaySetup setup;
  setup.cores = {kServerCores};
  // The host thread keeps a core of its own, as a hosting server shares them out: on a game
  // server's core its bursts of frames would hold that server's ticks back.
  setup.shards = static_cast<int>(kServerCores.size()) - 2;
  // Spinning load threads held the relay p99 past 2 ms at 80 rooms on a quiet machine, with the
  // servers on 0.6 of their cores: the load's own threads are then what the figure measures.
  setup.spin = false;
  setup.loadCores = kLoadCores;
  setup.serverOptions = [rooms, watch](rooms::RoomServiceOptions& o) { hostOnOneThread(o, rooms, watch); };
  setup.alongside = [watch](std::uint16_t) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!watch->allMade && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::seconds(3));
  };
  run.load = bench::runRelayLoad(bench::RelayKind::Rooms, rooms, 3.0, setup);
  run.allMade = watch->allMade;
  run.frames = watch->frames;
  run.late = watch->late;
  run.cpuSeconds = watch->cpuSeconds;
  munmap(watch, sizeof(HostWatch));
  std::fprintf(stderr,
               "  %d hosted rooms: relay p99 %.2f ms, loss %.3f %%; cores used: server %.2f, load %.2f; host thread: "
               "%llu frames, %llu late, %.0f us per room second\n",
               rooms, run.load.p99Ms, run.lossPercent(), run.load.serverCores, run.load.loadCores, static_cast<unsigned long long>(run.frames),
               static_cast<unsigned long long>(run.late),
               run.frames ? run.cpuSeconds * 1e6 / (rooms * run.frames * wiring::kHostFrameSeconds) : 0.0);
  return run;
}

struct HostCapacity {
  int rooms = 0;
  HostedRun best, first;  // at the count found, and the first count tried
  bool bounded = false;   // out of time before the gap was narrow
};

// Doubling from 80 rooms, then halving the gap to a tenth, in about 40 s (the last count started
// in time runs to its end). Other work on the
// machine only adds latency, so a count that fails is tried once more while there is time.
HostCapacity hostCapacity() {
  constexpr int kMostRooms = 640;  // about 14 MB a host: the search stops there on a shared machine
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(32);
  const auto spent = [&] { return std::chrono::steady_clock::now() >= until; };
  HostCapacity found;
  bool tried = false;
  const auto holds = [&](int rooms) {
    for (int attempt = 0; attempt < 2 && !spent(); ++attempt) {
      const HostedRun r = hostedLoad(rooms);
      if (!tried) found.first = r, tried = true;
      if (r.holds()) return found.best = r, true;
    }
    return false;
  };
  const bench::CountFound c = bench::largestHolding(80, kMostRooms, 10, holds, spent);
  found.rooms = c.count;
  found.bounded = c.bounded;
  return found;
}

const bench::SharedMeasurement<HostCapacity> hostedRooms([](std::string&) {
  return std::optional<HostCapacity>(hostCapacity());
});

const bool hostedRoomsFigures = [] {
  hostedRooms.figure("host.rooms_per_core", [](benchmark::State& state, const HostCapacity& c) {
    std::printf("host.rooms_per_core: %d hosted rooms of four load players on one host thread (relay p99 <= 2 ms, "
                "loss <= 0.1 %%, under 1 %% of its frames late)%s; server on cores %s, load on cores %s; load "
                "average %s\n",
                c.rooms, c.bounded ? ", search out of time" : "", coreList(kServerCores).c_str(),
                coreList(kLoadCores).c_str(), loadAverage().c_str());
    bench::setFigure(state, c.rooms, "rooms", "at least 250 at 20 Hz, relay p99 <= 2 ms");
  });
  hostedRooms.figure("net.relay_p99_ms_hosted", [](benchmark::State& state, const HostCapacity& c) {
    const HostedRun& r = c.rooms > 0 ? c.best : c.first;
    std::printf("net.relay_p99_ms_hosted: %d hosted rooms of four load players, loss %.3f %%; load average %s\n",
                c.rooms > 0 ? c.rooms : 80, r.lossPercent(), loadAverage().c_str());
    bench::setFigure(state, r.load.p99Ms, "ms", "at most 2 with the hosts on top");
  });
  return true;
}();

}  // namespace
}  // namespace party
