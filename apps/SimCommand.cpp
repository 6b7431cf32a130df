#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "apps/Commands.h"
#include "platform/app/App.h"

namespace party::cli {

namespace {
struct SimOptions {
  int clients = 1;
  double seconds = 60.0;
  std::uint64_t seed = 1;
};

int runSim(const SimOptions& o, const Common& common) {
  std::vector<std::unique_ptr<App>> apps;
  for (int i = 0; i < o.clients; ++i) {
    AppOptions a;
    a.name = "client" + std::to_string(i + 1);
    a.seed = o.seed + static_cast<std::uint64_t>(i);
    a.dataDir = defaultDataDir(common.dataDir) / "sim" / a.name;
    apps.push_back(std::make_unique<App>(a));
  }
  const auto frames = static_cast<std::int64_t>(std::llround(o.seconds / apps.front()->options().frameSeconds));
  for (std::int64_t f = 0; f < frames; ++f)
    for (auto& app : apps) app->frame();
  std::printf("sim: %d client(s), %.1f s, %lld frames each, seed %llu\n", o.clients, o.seconds,
              static_cast<long long>(frames), static_cast<unsigned long long>(o.seed));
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
  sub->callback([&common, opts] { common.exitCode = runSim(*opts, common); });
}

}  // namespace party::cli
