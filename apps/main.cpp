/*
 * Builds the command line, lets the chosen subcommand's callback do the work during parsing, and
 * returns the exit code left in Common.
 */
#include <cstdio>

#include "apps/Commands.h"

namespace party::cli {

void addDataDir(CLI::App& sub, Common& common) {
  sub.add_option("--data-dir", common.dataDir, "Folder for saves, settings and server data");
}

int notBuiltYet(const std::string& what) {
  std::fprintf(stderr, "%s: not built yet\n", what.c_str());
  return 2;
}

}  // namespace party::cli

int main(int argc, char** argv) {
  using namespace party::cli;
  CLI::App app{"A party game for four players: three short mini-game rounds per match."};
  app.set_version_flag("--version", std::string("party ") + PARTY_VERSION);
  app.require_subcommand(1);
  // Options and callbacks keep references to this, so it must outlive the parse.
  Common common;
  addPlay(app, common);
  addRooms(app, common);
  addAccounts(app, common);
  addSim(app, common);
  addSave(app, common);
  addReplay(app, common);
  addBench(app, common);
  // The callbacks run inside this macro. On --help or a usage error it returns from main itself,
  // and the next line is not reached.
  CLI11_PARSE(app, argc, argv);
  return common.exitCode;
}
