#pragma once
#include <CLI/CLI.hpp>

// Each subcommand adds itself to the command line; the callback stores the exit code.
namespace party::cli {

struct Common {
  std::string dataDir;
  int exitCode = 0;
};

void addDataDir(CLI::App& sub, Common& common);
// --config FILE: `name = value` lines named as the long options are; options on the command line win.
void addConfig(CLI::App& sub);

void addPlay(CLI::App& app, Common& common);
void addRooms(CLI::App& app, Common& common);
void addAccounts(CLI::App& app, Common& common);
void addSim(CLI::App& app, Common& common);
void addSave(CLI::App& app, Common& common);
void addReplay(CLI::App& app, Common& common);
void addBench(CLI::App& app, Common& common);

// For subcommands whose service arrives later.
int notBuiltYet(const std::string& what);

}  // namespace party::cli
