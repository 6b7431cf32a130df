#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "apps/wiring/InMemoryRooms.h"
#include "bench/Figure.h"
#include "content/client/MatchRecord.h"
#include "content/sim/Simulation.h"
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
    if (!sim.match(i).flags().PartitaIniziata) return false;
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

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One autoplaying client against three bots over whole matches that play all nine levels,
// headless with the silent renderer on the virtual clock: the simulated seconds per second of
// the process's CPU, and by level the CPU of the client's frames of play and the longest frame (wall
// time) of the level's start, from the end of the round before to a second into its own play.
class MatchLab {
 public:
  static constexpr int kStartPlayFrames = 60;
  struct Level {
    std::vector<double> playUs;
    double startMaxUs = 0;
  };
  struct Run {
    bool ran = false;
    double simPerCpu = 0;
    std::map<int, Level> levels;
  };

  const Run& run() {
    if (!run_) run_ = measure();
    return *run_;
  }

  static double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
  }

 private:
  static constexpr std::array<std::array<int, 3>, 3> kMatches{{{3, 0, 7}, {1, 2, 4}, {5, 6, 8}}};

  // False when the match did not end.
  static bool playMatch(const std::array<int, 3>& levels, std::map<int, Level>& byLevel, double& simulated) {
    Simulation::Options o = options(1);
    o.levels.assign(levels.begin(), levels.end());
    Simulation sim(o, wiring::inMemoryRooms());
    Multiplayer& m = sim.match(0);
    const auto& finished = m.object().get<content::MatchRecord>()->finished();
    const double from = sim.seconds();
    double betweenRoundsMaxUs = 0;
    int playFrames = 0;
    const auto timed = [&](content::GameClient& c) {
      const bool play = m.flags().RoundInCorso;
      const double cpu = cpuSeconds();
      const auto start = std::chrono::steady_clock::now();
      c.app->frame();
      const double us = (cpuSeconds() - cpu) * 1e6;
      // A frame waiting for a worker spends no CPU, yet the player waits.
      const double wallUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      Level& level = byLevel[m.state().LivelloSel];
      if (play) level.playUs.push_back(us);
      if (!m.flags().RoundInCorso) {
        betweenRoundsMaxUs = std::max(betweenRoundsMaxUs, wallUs);
        playFrames = 0;
      } else if (playFrames++ < kStartPlayFrames) {
        level.startMaxUs = std::max({level.startMaxUs, betweenRoundsMaxUs, wallUs});
        betweenRoundsMaxUs = 0;
      }
    };
    while (finished.empty() && sim.seconds() < 600.0) sim.step(timed);
    simulated += sim.seconds() - from;
    return !finished.empty();
  }

  static Run measure() {
    Run r;
    double simulated = 0;
    const double cpu = processCpuSeconds();
    for (const auto& levels : kMatches)
      if (!playMatch(levels, r.levels, simulated)) return {};
    r.simPerCpu = simulated / (processCpuSeconds() - cpu);
    r.ran = true;
    return r;
  }

  std::optional<Run> run_;
};

template <class Fn>
void matchFigure(const std::string& name, std::shared_ptr<MatchLab> lab, Fn fn) {
  benchmark::RegisterBenchmark(name.c_str(), [lab, fn](benchmark::State& state) {
    for (auto _ : state) {
      const MatchLab::Run& r = lab->run();
      if (!r.ran) return state.SkipWithError("a match did not end");
      fn(state, r);
    }
  })->Iterations(1);
}

const bool registered = [] {
  auto lab = std::make_shared<MatchLab>();
  matchFigure("sim.simulated_s_per_cpu_s", lab, [](benchmark::State& s, const MatchLab::Run& r) {
    bench::setFigure(s, r.simPerCpu, "x",
                     "at least 400; three matches over all nine levels, one client and three bots");
  });
  for (int level = 0; level <= 8; ++level) {
    const std::string suffix = ".level" + std::to_string(level);
    const auto levelOf = [level](benchmark::State& s, const MatchLab::Run& r) -> const MatchLab::Level* {
      const auto it = r.levels.find(level);
      if (it == r.levels.end() || it->second.playUs.empty()) {
        s.SkipWithError("the level was not played");
        return nullptr;
      }
      return &it->second;
    };
    matchFigure("client.frame_cpu_us_median" + suffix, lab, [levelOf](benchmark::State& s, const MatchLab::Run& r) {
      if (const MatchLab::Level* l = levelOf(s, r)) bench::setFigure(s, MatchLab::percentile(l->playUs, 0.5), "us");
    });
    matchFigure("client.frame_cpu_us_p99" + suffix, lab, [levelOf](benchmark::State& s, const MatchLab::Run& r) {
      if (const MatchLab::Level* l = levelOf(s, r))
        bench::setFigure(s, MatchLab::percentile(l->playUs, 0.99), "us", "at most 500; a frame of play");
    });
    matchFigure(
        "client.level_start_frame_max_us" + suffix, lab, [levelOf](benchmark::State& s, const MatchLab::Run& r) {
          if (const MatchLab::Level* l = levelOf(s, r))
            bench::setFigure(s, l->startMaxUs, "us",
                             "at most 8000; wall time, the longest frame from the round before to a second into play");
        });
  }
  return true;
}();

// Whole matches of four clients over ten seeds, on a clean line and on one that loses 5 % of the
// ticks and delays everything by 100 +- 20 ms: the fraction of clients that end with the owner's
// match.
// With drops, each seed's match has one game killed in it and started again 5 s later, a
// different client and moment each time.
double agreementOver(const LinkFaults& faults, int seeds, bool drops = false) {
  int clients = 0, agreeing = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    Simulation::Options o = options(4);
    o.seed = static_cast<std::uint64_t>(seed);
    o.faults = faults;
    if (drops) {
      const double at = 30.0 + 11.0 * seed;
      o.leaves.push_back({1 + seed % 4, at});
      o.rejoins.push_back({1 + seed % 4, at + 5.0});
    }
    Simulation sim(o, wiring::inMemoryRooms());
    sim.runUntil([&] { return sim.agreement().agreeing == 4; }, 400.0);
    const Simulation::Agreement a = sim.agreement();
    clients += a.clients, agreeing += a.agreeing;
  }
  return clients == 0 ? 0.0 : static_cast<double>(agreeing) / clients;
}

void sim_agreement(benchmark::State& state) {
  double clean = 0, poor = 0, rejoined = 0;
  for (auto _ : state) {
    clean = agreementOver({}, 10);
    poor = agreementOver({0.05, 100, 20}, 10);
    rejoined = agreementOver({}, 10, true);
  }
  std::printf(
      "sim.agreement: %.3f on a clean line, %.3f at 5 %% loss and 100 +- 20 ms, %.3f with a game killed and back\n",
      clean, poor, rejoined);
  bench::setFigure(state, std::min({clean, poor, rejoined}), "fraction",
                   "1.0 at both 0 % and 5 % loss with 100 +- 20 ms, and with a drop and rejoin, ten seeds");
}
BENCHMARK(sim_agreement)->Name("sim.agreement")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace party
