#include "apps/Commands.h"

namespace party::cli {

void addSave(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("save", "Inspect or repair a save file (not built yet)");
  addDataDir(*sub, common);
  sub->callback([&common] { common.exitCode = notBuiltYet("save"); });
}

}  // namespace party::cli
