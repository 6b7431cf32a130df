/*
 * Runs the accounts server in the foreground until a stop signal arrives. Parsing fills a shared
 * options struct, the subcommand's callback copies it into the server's settings, and the main
 * thread then does nothing but wait for the signal. The signal mask has to be in place before the
 * server starts, and the result goes back through Common as the exit code.
 */
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/Commands.h"
#include "platform/app/Device.h"
#include "server/accounts/AccountsServer.h"

namespace party::cli {

namespace {
constexpr int kDefaultPort = 8380;

struct AccountsOptions {
  std::string bind = "127.0.0.1";
  int port = kDefaultPort;
  std::string db;
  std::string keys;
};

// Serves until SIGINT or SIGTERM.
int runAccounts(const AccountsOptions& o, const std::string& dataDir) {
  // Blocked before the server threads start, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads inherit the mask of the thread that creates them, so this covers the server's threads
  // as well. Unblocked, a signal would by default end the process before stop() could run.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  accounts::AccountsSettings settings;
  settings.bind = o.bind;
  settings.port = o.port;
  settings.db = o.db;
  settings.dataDir = defaultDataDir(dataDir);
  settings.keysFile = o.keys;
  auto server = std::make_unique<accounts::AccountsServer>(settings);
  if (const Status started = server->start(); !started) {
    std::fprintf(stderr, "accounts: %s\n", started.error().c_str());
    return 1;
  }
  std::printf("accounts: %s/ is the leaderboard page; Ctrl-C stops\n", server->url().c_str());
  // Standard output is usually block-buffered on a pipe, and the wait below has no time limit, so
  // without the flush a script would not see the URL.
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  server->stop();
  std::printf("accounts: stopped\n");
  return 0;
}
}  // namespace

void addAccounts(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("accounts", "Run the accounts server: HTTP/JSON API and the leaderboard page");
  addDataDir(*sub, common);
  auto opts = std::make_shared<AccountsOptions>();
  sub->add_option("--bind", opts->bind, "Address to listen on (0.0.0.0 for every interface)");
  sub->add_option("--port", opts->port, "TCP port (0: any free port)")->check(CLI::Range(0, 65535));
  sub->add_option("--db", opts->db, "sqlite:PATH or postgresql://... (default: accounts.sqlite in the data folder)");
  sub->add_option("--keys", opts->keys,
                  "JSON file with identity_key and match_key (default: accounts-keys.json in the data folder, "
                  "made with random keys on first start)");
  // Capturing opts by value keeps the options alive after addAccounts returns.
  sub->callback([&common, opts] { common.exitCode = runAccounts(*opts, common.dataDir); });
}

}  // namespace party::cli
