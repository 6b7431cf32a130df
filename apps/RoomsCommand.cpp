/*
 * Runs the room server as a long-lived service. The options decide how the cores are split between
 * game-server shards and, unless players' games own the matches, the threads that step the hosts.
 * Keys are loaded first, then the room service and the metrics endpoint start, and only then is
 * readiness announced. The main thread then blocks until a signal, whose kind decides between
 * draining and stopping at once.
 */
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/Commands.h"
#include "apps/TicketKeys.h"
#include "apps/wiring/AvatarSpawns.h"
#include "apps/wiring/HostThreads.h"
#include "platform/app/Device.h"
#include "platform/base/Cores.h"
#include "server/ops/ServiceLife.h"
#include "server/ops/ServiceLog.h"
#include "server/rooms/RoomService.h"

namespace party::cli {

using ops::notifyServiceManager;
using ops::serveMetrics;
using ops::ServiceLog;
using ops::StopSignals;

namespace {
struct RoomsOptions {
  std::string bind = "127.0.0.1";
  int port = rooms::kDefaultPort;
  // 0 means not given: the option's range starts at 1, so a user cannot pass 0.
  int shards = 0;  // see hostingCores; with a peer owner, one per core less the master's
  std::string directory;
  std::string advertise;
  std::string keys;
  std::string metrics;
  int drainSeconds = 300;
  bool peerOwner = false;
  std::string accounts;
  int seatWaitSeconds = 60;
  // As with shards, 0 can only be the default and leaves the choice to hostingCores.
  int hostThreads = 0;  // hosting: three quarters of the cores the master leaves
};

// SIGTERM drains: no new rooms here, the running matches finish (up to the limit), then the
// process ends. SIGINT, or a second signal while draining, stops at once.
void drainAndStop(rooms::RoomService& service, StopSignals& signals, int signal, int drainSeconds,
                  const ServiceLog& log) {
  if (signal == SIGTERM) {
    // Draining comes before the count is watched; if new rooms could still open, the count might
    // never reach 0.
    service.drain();
    notifyServiceManager("STOPPING=1");
    log.info("draining", {{"rooms", std::to_string(service.roomsInUse())}, {"limit_s", std::to_string(drainSeconds)}});
    // A steady clock keeps the limit right when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(drainSeconds);
    // waitFor serves as both the pause between polls, 200 ms, and the check for a second signal.
    // With a limit of 0 the deadline has already passed and the loop body never runs.
    while (service.roomsInUse() > 0 && std::chrono::steady_clock::now() < deadline)
      if (signals.waitFor(std::chrono::milliseconds(200))) break;
    // Rooms left here mean that the limit ran out or a second signal came; stop() below ends the
    // service with them still in use.
    if (service.roomsInUse() > 0) log.warn("drain_cut", {{"rooms", std::to_string(service.roomsInUse())}});
  }
  service.stop();
  log.info("stopped");
}

// Serves until SIGINT or SIGTERM.
int runRooms(const RoomsOptions& o, const std::filesystem::path& dataDir) {
  StopSignals signals;
  const ServiceLog log("rooms");
  // Declared before the service, which gets its address through the options, so that it is
  // destroyed after the service.
  metrics::Registry registry;
  rooms::RoomService service;
  rooms::RoomServiceOptions options;
  options.bind = o.bind;
  // The cast loses nothing, since --port is checked to lie in 0 to 65535.
  options.port = static_cast<std::uint16_t>(o.port);
  const wiring::HostingCores cores = wiring::hostingCores(o.shards, o.hostThreads, usableCores());
  // With --peer-owner there are no hosts to share cores with, so the hosting split is ignored:
  // --shards 2 gives 2, and no --shards gives the default. When hosting, the split's shard count
  // is used, capped at kMaxShards.
  options.shards = o.peerOwner ? (o.shards > 0 ? o.shards : rooms::defaultShards()) : std::min(cores.shards, rooms::kMaxShards);
  options.directory = o.directory;
  options.advertise = o.advertise;
  options.metrics = &registry;
  // Without --keys the file is looked for directly in the data folder. A failure to load it ends
  // the command before any port is opened.
  const auto keys = ticketKeys(o.keys.empty() ? dataDir / "accounts-keys.json" : std::filesystem::path(o.keys));
  if (!keys) {
    log.error("keys", {{"msg", keys.error()}});
    return 1;
  }
  options.keys = keys.value();
  options.spawnPolicy = wiring::avatarSpawns();
  // Widened before multiplying, so the product is computed in 64 bits: the default 60 seconds
  // become 60000 ms, and 0 stays 0.
  options.limits.heldSeatMs = static_cast<std::uint64_t>(o.seatWaitSeconds) * 1000;
  options.log = log.sink();
  // Stays null with --peer-owner, which the thread-count message below relies on. Otherwise it is
  // shared with the service's options.
  std::shared_ptr<wiring::HostThreads> hosts;
  if (!o.peerOwner) {
    // The empty list stands where the play command passes its --levels choice.
    hosts = wiring::realTimeHosts(dataDir / "host", o.accounts, {}, cores.hostThreads);
    options.hostLauncher = hosts;
  }
  if (const Status started = service.start(options); !started) {
    log.error("start", {{"msg", started.error()}});
    return 1;
  }
  std::string gamePorts;
  // Read after the start, since game servers take free ports that are not known earlier. Ports
  // 40001 and 40002 would give "40001 40002".
  for (const std::uint16_t port : service.gameServerPorts())
    gamePorts += (gamePorts.empty() ? "" : " ") + std::to_string(port);
  // The game servers' ports go on a line of their own: a firewall must let them through too.
  std::printf("rooms: master on %s:%u, %d game server(s), rooms %s; Ctrl-C stops\n", o.bind.c_str(),
              unsigned(service.port()), options.shards,
              o.directory.empty() ? "in memory" : ("shared on " + o.directory).c_str());
  std::printf("rooms: game server ports %s\n", gamePorts.c_str());
  if (hosts) std::printf("rooms: hosting every match on %d thread(s)\n", hosts->threads());
  // The process may now run for days without printing, so the port lines must not wait in the
  // buffer of a pipe or file.
  std::fflush(stdout);
  auto metricsServer = serveMetrics(o.metrics, registry, "rooms");
  if (!metricsServer) {
    log.error("start", {{"msg", metricsServer.error()}});
    return 1;
  }
  log.info("serving", {{"master", o.bind + ":" + std::to_string(service.port())}, {"game_ports", gamePorts}});
  notifyServiceManager("READY=1");
  // wait() is evaluated as an argument, so this line blocks while the server serves, and
  // drainAndStop is entered only once a signal has come.
  drainAndStop(service, signals, signals.wait(), o.drainSeconds, log);
  std::printf("rooms: stopped\n");
  return 0;
}
}  // namespace

void addRooms(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("rooms", "Run the room server (lobby, rooms, spawns, state streams) on UDP");
  addDataDir(*sub, common);
  // Shared with the callback, because the options write into this struct after the function has
  // returned.
  auto opts = std::make_shared<RoomsOptions>();
  sub->add_option("--bind", opts->bind, "Address to listen on (0.0.0.0 for every interface)");
  sub->add_option("--port", opts->port, "UDP port of the master endpoint; game servers take free ports")
      ->check(CLI::Range(0, 65535));
  sub->add_option("--shards", opts->shards,
                  "Game-server shards, one thread and ENet host each (default: a quarter of the cores the master leaves when hosting, all of them with --peer-owner)")
      ->check(CLI::Range(1, rooms::kMaxShards));
  sub->add_option("--directory", opts->directory,
                  "Share the lobby with every room server on this Redis: redis://HOST:PORT[/DB] (default: in memory)");
  sub->add_option("--advertise", opts->advertise,
                  "Host players reach this machine's game servers at (default: the --bind address)");
  sub->add_option("--keys", opts->keys,
                  "The accounts server's keys file, to verify players and sign match tickets, and seat tickets "
                  "on a shared directory: the same file on every room server (default: accounts-keys.json in the "
                  "data folder)");
  sub->add_option("--metrics", opts->metrics, "Serve Prometheus metrics at /metrics on ADDR:PORT (default: none)");
  sub->add_flag("--peer-owner", opts->peerOwner,
                "Host no match: the first player's game in each room owns it, and hands it on when it leaves "
                "(what older games expect)");
  sub->add_option("--host-threads", opts->hostThreads,
                  "Threads stepping the hosts of the matches (default: three quarters of the cores the master "
                  "leaves)")
      ->check(CLI::Range(1, 256));
  sub->add_option("--accounts", opts->accounts,
                  "The accounts server URL the hosts report each match's result to (signed with the keys "
                  "file's match key); without it no hosted match earns a win");
  sub->add_option("--drain-seconds", opts->drainSeconds,
                  "On SIGTERM, how long running matches may go on before the server stops")
      ->check(CLI::Range(0, 86400));
  sub->add_option("--seat-wait", opts->seatWaitSeconds,
                  "How long a seat in a match under way waits for a player whose line dropped (0: not at all)")
      ->check(CLI::Range(0, 3600));
  addConfig(*sub);
  // The data folder is resolved here, so runRooms uses one final path for both the keys file and
  // the hosts' folder.
  sub->callback([&common, opts] { common.exitCode = runRooms(*opts, defaultDataDir(common.dataDir)); });
}

}  // namespace party::cli
