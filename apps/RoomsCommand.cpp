#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "apps/Commands.h"
#include "apps/TicketKeys.h"
#include "platform/app/Device.h"
#include "server/rooms/RoomService.h"

namespace party::cli {

namespace {
struct RoomsOptions {
  std::string bind = "127.0.0.1";
  int port = rooms::kDefaultPort;
  int shards = 0;  // one per core, less the master's
  std::string directory;
  std::string advertise;
  std::string keys;
};

// Serves until SIGINT or SIGTERM.
int runRooms(const RoomsOptions& o, const std::filesystem::path& dataDir) {
  // Blocked before the server threads start, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  rooms::RoomService service;
  rooms::RoomServiceOptions options;
  options.bind = o.bind;
  options.port = static_cast<std::uint16_t>(o.port);
  options.shards = o.shards > 0 ? o.shards : rooms::defaultShards();
  options.directory = o.directory;
  options.advertise = o.advertise;
  const auto keys = ticketKeys(o.keys.empty() ? dataDir / "accounts-keys.json" : std::filesystem::path(o.keys));
  if (!keys) {
    std::fprintf(stderr, "rooms: %s\n", keys.error().c_str());
    return 1;
  }
  options.keys = keys.value();
  options.log = [](std::string_view line) { std::fprintf(stderr, "rooms: %.*s\n", int(line.size()), line.data()); };
  if (const Status started = service.start(options); !started) {
    std::fprintf(stderr, "rooms: %s\n", started.error().c_str());
    return 1;
  }
  std::string gamePorts;
  for (const std::uint16_t port : service.gameServerPorts())
    gamePorts += (gamePorts.empty() ? "" : " ") + std::to_string(port);
  // The game servers' ports go on a line of their own: a firewall must let them through too.
  std::printf("rooms: master on %s:%u, %d game server(s), rooms %s; Ctrl-C stops\n", o.bind.c_str(),
              unsigned(service.port()), options.shards,
              o.directory.empty() ? "in memory" : ("shared on " + o.directory).c_str());
  std::printf("rooms: game server ports %s\n", gamePorts.c_str());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stopSignals, &signal);
  service.stop();
  std::printf("rooms: stopped\n");
  return 0;
}
}  // namespace

void addRooms(CLI::App& app, Common& common) {
  auto* sub = app.add_subcommand("rooms", "Run the room server (lobby, rooms, spawns, state streams) on UDP");
  addDataDir(*sub, common);
  auto opts = std::make_shared<RoomsOptions>();
  sub->add_option("--bind", opts->bind, "Address to listen on (0.0.0.0 for every interface)");
  sub->add_option("--port", opts->port, "UDP port of the master endpoint; game servers take free ports")
      ->check(CLI::Range(0, 65535));
  sub->add_option("--shards", opts->shards,
                  "Game-server shards, one thread and ENet host each (default: one per core, less one for the master)")
      ->check(CLI::Range(1, rooms::kMaxShards));
  sub->add_option("--directory", opts->directory,
                  "Share the lobby with every room server on this Redis: redis://HOST:PORT[/DB] (default: in memory)");
  sub->add_option("--advertise", opts->advertise,
                  "Host players reach this machine's game servers at (default: the --bind address)");
  sub->add_option("--keys", opts->keys,
                  "The accounts server's keys file, to verify players and sign match tickets (default: "
                  "accounts-keys.json in the data folder)");
  sub->callback([&common, opts] { common.exitCode = runRooms(*opts, defaultDataDir(common.dataDir)); });
}

}  // namespace party::cli
