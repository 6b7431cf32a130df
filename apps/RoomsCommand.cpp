#include "apps/Commands.h"

namespace party::cli {

void addRooms(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("rooms", "Run the room server (not built yet)");
  addDataDir(*sub, common);
  sub->callback([&common] { common.exitCode = notBuiltYet("rooms"); });
}

}  // namespace party::cli
