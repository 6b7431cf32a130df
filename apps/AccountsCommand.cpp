#include "apps/Commands.h"

namespace party::cli {

void addAccounts(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("accounts", "Run the accounts server (not built yet)");
  addDataDir(*sub, common);
  sub->callback([&common] { common.exitCode = notBuiltYet("accounts"); });
}

}  // namespace party::cli
