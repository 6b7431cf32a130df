#include "apps/Commands.h"

namespace party::cli {

void addPlay(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("play", "Play the game (not built yet)");
  addDataDir(*sub, common);
  sub->allow_extras();
  sub->callback([&common] { common.exitCode = notBuiltYet("play"); });
}

}  // namespace party::cli
