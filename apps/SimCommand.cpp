#include <cstdio>
#include <memory>

#include "apps/Commands.h"
#include "apps/LevelsOption.h"
#include "content/Simulation.h"
#include "platform/app/Device.h"

namespace party::cli {

namespace {
struct SimOptions {
  int clients = 1;
  double seconds = 60.0;
  std::uint64_t seed = 1;
  bool log = false;
  int matches = 1;
  std::vector<int> levels;
};

int runSim(const SimOptions& o, const Common& common) {
  content::Simulation::Options s;
  s.clients = o.clients;
  s.seed = o.seed;
  s.dataDir = defaultDataDir(common.dataDir) / "sim";
  s.printLog = o.log;
  s.matches = o.matches;
  s.levels = o.levels;
  content::Simulation sim(s);
  sim.run(o.seconds);
  for (int i = 0; i < sim.size(); ++i) std::printf("%s\n", sim.report(i).c_str());
  return 0;
}
}  // namespace

void addSim(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("sim", "Run game clients headless in one process on a virtual clock");
  addDataDir(*sub, common);
  auto opts = std::make_shared<SimOptions>();
  sub->add_option("--clients", opts->clients, "Number of clients")->check(CLI::Range(1, 4));
  sub->add_option("--seconds", opts->seconds, "Simulated seconds")->check(CLI::PositiveNumber);
  sub->add_option("--seed", opts->seed, "Random seed");
  sub->add_flag("--log", opts->log, "Print every client's log");
  sub->add_option("--matches", opts->matches, "Matches to play in a row, back to the menu between them")
      ->check(CLI::PositiveNumber);
  addLevelsOption(*sub, opts->levels);
  sub->callback([&common, opts] {
    checkLevels(opts->levels);
    common.exitCode = runSim(*opts, common);
  });
}

}  // namespace party::cli
