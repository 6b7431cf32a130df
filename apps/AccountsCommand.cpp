/*
 * Runs the accounts server in the foreground as a subcommand. Parsing fills an options struct,
 * then the callback runs the server and stores its result as the exit code. A run goes from
 * settings to server start, metrics endpoint and readiness notice, then blocks until a stop signal
 * and stops the server in order. If the server or the metrics endpoint fails to start, it returns
 * 1 before readiness is announced.
 */
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/Commands.h"
#include "platform/app/Device.h"
#include "server/accounts/AccountsServer.h"
#include "server/ops/ServiceLife.h"
#include "server/ops/ServiceLog.h"

namespace party::cli {

using ops::notifyServiceManager;
using ops::serveMetrics;
using ops::ServiceLog;
using ops::StopSignals;

namespace {
constexpr int kDefaultPort = 8380;

struct AccountsOptions {
  std::string bind = "127.0.0.1";
  int port = kDefaultPort;
  std::string db;
  std::string keys;
  std::string metrics;
};

// Serves until SIGINT or SIGTERM, then answers the requests under way and stops.
int runAccounts(const AccountsOptions& o, const std::string& dataDir) {
  StopSignals signals;
  const ServiceLog log("accounts");
  metrics::Registry registry;
  accounts::AccountsSettings settings;
  settings.bind = o.bind;
  settings.port = o.port;
  settings.db = o.db;
  settings.dataDir = defaultDataDir(dataDir);
  settings.keysFile = o.keys;
  settings.log = log.sink();
  // The server gets the address of this local registry, so the registry must outlive it; declared
  // first, it is destroyed last.
  settings.metrics = &registry;
  auto server = std::make_unique<accounts::AccountsServer>(settings);
  if (const Status started = server->start(); !started) {
    log.error("start", {{"msg", started.error()}});
    return 1;
  }
  std::printf("accounts: %s/ is the leaderboard page; Ctrl-C stops\n", server->url().c_str());
  // Output to a pipe or file is block-buffered, so without the flush this line could stay unseen
  // while wait() blocks.
  std::fflush(stdout);
  auto metricsServer = serveMetrics(o.metrics, registry, "accounts");
  if (!metricsServer) {
    log.error("start", {{"msg", metricsServer.error()}});
    return 1;
  }
  // Sent only once both servers are up, so a failed start is never reported as ready.
  notifyServiceManager("READY=1");
  const int signal = signals.wait();
  notifyServiceManager("STOPPING=1");
  log.info("stopping", {{"signal", signal == SIGTERM ? "SIGTERM" : "SIGINT"}});
  server->stop();
  log.info("stopped");
  std::printf("accounts: stopped\n");
  return 0;
}
}  // namespace

void addAccounts(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("accounts", "Run the accounts server: HTTP/JSON API and the leaderboard page");
  addDataDir(*sub, common);
  // The options below are bound to fields of this struct and filled after this function has
  // returned; the callback's copy of the pointer keeps it alive.
  auto opts = std::make_shared<AccountsOptions>();
  sub->add_option("--bind", opts->bind, "Address to listen on (0.0.0.0 for every interface)");
  sub->add_option("--port", opts->port, "TCP port (0: any free port)")->check(CLI::Range(0, 65535));
  sub->add_option("--db", opts->db, "sqlite:PATH or postgresql://... (default: accounts.sqlite in the data folder)");
  sub->add_option("--keys", opts->keys,
                  "JSON file with identity_key and match_key (default: accounts-keys.json in the data folder, "
                  "made with random keys on first start)");
  sub->add_option("--metrics", opts->metrics, "Serve Prometheus metrics at /metrics on ADDR:PORT (default: none)");
  addConfig(*sub);
  sub->callback([&common, opts] { common.exitCode = runAccounts(*opts, common.dataDir); });
}

}  // namespace party::cli
