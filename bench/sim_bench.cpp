#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "apps/wiring/InMemoryRooms.h"
#include "bench/Figure.h"
#include "content/MatchRecord.h"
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

// One autoplaying client against three bots over a whole match, headless on the virtual clock:
// the wall time it takes, and the CPU of each frame of play by level.
class MatchLab {
 public:
  struct Run {
    double realtimeFactor = 0;
    int busiest = -1;  // the level whose frames cost most at the median
    double medianUs = 0, p99Us = 0;
    std::string mix;
  };

  const Run& run() {
    if (!run_) run_ = measure();
    return *run_;
  }

 private:
  static constexpr std::array<int, 3> kLevels{3, 0, 7};

  static double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
  }

  static Run measure() {
    Simulation::Options o = options(1);
    o.levels.assign(kLevels.begin(), kLevels.end());
    Simulation sim(o, wiring::inMemoryRooms());
    Multiplayer& m = sim.match(0);
    const auto& finished = m.object().get<content::MatchRecord>()->finished();
    std::map<int, std::vector<double>> frameUs;
    const auto start = std::chrono::steady_clock::now();
    while (finished.empty() && sim.seconds() < 600.0) {
      const bool play = m.RoundInCorso;
      const int level = m.LivelloSel;
      const double cpu = cpuSeconds();
      sim.step();
      if (play) frameUs[level].push_back((cpuSeconds() - cpu) * 1e6);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Run r;
    if (finished.empty()) return r;
    r.realtimeFactor = sim.seconds() / wall;
    for (const auto& [level, us] : frameUs) {
      const double median = percentile(us, 0.5);
      if (median > r.medianUs) r.busiest = level, r.medianUs = median, r.p99Us = percentile(us, 0.99);
    }
    for (int level : kLevels) r.mix += (r.mix.empty() ? "" : ",") + std::to_string(level);
    return r;
  }

  std::optional<Run> run_;
};

template <class Fn>
void matchFigure(const char* name, std::shared_ptr<MatchLab> lab, Fn fn) {
  benchmark::RegisterBenchmark(name, [lab, fn](benchmark::State& state) {
    for (auto _ : state) {
      const MatchLab::Run& r = lab->run();
      if (r.busiest < 0) return state.SkipWithError("the match did not end");
      fn(state, r);
    }
  })->Iterations(1);
}

const bool registered = [] {
  auto lab = std::make_shared<MatchLab>();
  matchFigure("sim.match_realtime_factor", lab, [](benchmark::State& s, const MatchLab::Run& r) {
    bench::setFigure(s, r.realtimeFactor, "x", "at least 100; levels " + r.mix + ", one client and three bots");
  });
  matchFigure("sim.match_frame_us_median", lab, [](benchmark::State& s, const MatchLab::Run& r) {
    bench::setFigure(s, r.medianUs, "us", "a frame of play in level " + std::to_string(r.busiest) + " of " + r.mix);
  });
  matchFigure("sim.match_frame_us_p99", lab, [](benchmark::State& s, const MatchLab::Run& r) {
    bench::setFigure(s, r.p99Us, "us", "a frame of play in level " + std::to_string(r.busiest) + " of " + r.mix);
  });
  return true;
}();

}  // namespace
}  // namespace party
