/*
 * Replaces the running process with the party-bench binary from the same folder, passing on the
 * optional name filter. The benchmark's exit status thus becomes the command's own.
 */
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/Commands.h"

namespace party::cli {

namespace {
struct BenchOptions {
  std::string filter;
};
}  // namespace

// The benchmarks live in their own binary beside this one, so the game does not carry them.
void addBench(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("bench", "Run the benchmarks: NAME VALUE UNIT lines and build/bench/results.json");
  addDataDir(*sub, common);
  auto opts = std::make_shared<BenchOptions>();
  sub->add_option("filter", opts->filter, "Run only figures whose name contains this");
  sub->callback([&common, opts] {
    // Going through the running executable's link makes the lookup independent of the working
    // directory and PATH.
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    const std::string bench = (self.parent_path() / "party-bench").string();
    std::vector<std::string> args{bench};
    if (!opts->filter.empty()) args.push_back(opts->filter);
    std::vector<char*> argv;
    // These pointers refer into args, so args must not change from here on.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bench.c_str(), argv.data());
    // Reached only if execv fails, as it does not return on success.
    std::perror(bench.c_str());
    common.exitCode = 1;
  });
}

}  // namespace party::cli
