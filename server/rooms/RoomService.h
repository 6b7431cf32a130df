#pragma once
// The room server over UDP: the master and its game servers, each on its own ENet host and thread,
// sharing one room directory. Embeddable: `party rooms` runs one, and so can the game and the
// simulator on loopback.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Result.h"
#include "server/metrics/Registry.h"
#include "server/rooms/Endpoint.h"
#include "server/rooms/HostLauncher.h"
#include "server/rooms/MatchTickets.h"
#include "server/rooms/SpawnPolicy.h"

namespace party::rooms {

constexpr std::uint16_t kDefaultPort = 7350;
constexpr int kMaxShards = 64;

// One game server per core this process may run on, leaving the master a core of its own.
int defaultShards();

struct RoomServiceOptions {
  std::string bind = "127.0.0.1";
  std::uint16_t port = kDefaultPort;  // the master's; 0 picks a free one. Game servers take free ports.
  int shards = 1;
  // Empty: the rooms are this process's alone. redis://HOST:PORT[/DB]: a lobby shared with every
  // process on that Redis, whose players reach this one's game servers at advertise.
  std::string directory;
  std::string advertise;
  Limits limits;
  LogSink log;  // called from the server threads
  TicketKeys keys;  // shared with the accounts server (its keys file)
  std::shared_ptr<const SpawnPolicy> spawnPolicy;  // the game's rule on spawns; null: none
  // Every room gets a host of ours from it; null: the lowest-numbered player's game is the master.
  std::shared_ptr<HostLauncher> hostLauncher;
  metrics::Registry* metrics = nullptr;  // empty: nothing counted
};

class RoomService {
 public:
  RoomService();
  ~RoomService();
  RoomService(const RoomService&) = delete;
  RoomService& operator=(const RoomService&) = delete;

  // Binds every host and starts the threads; fails when something could not be bound.
  Status start(RoomServiceOptions options);
  void stop();
  bool running() const { return !threads_.empty(); }
  // The master's port, known once started.
  std::uint16_t port() const { return port_; }
  // The game servers' ports, which the master sends players on to.
  const std::vector<std::uint16_t>& gameServerPorts() const { return gameServerPorts_; }
  // Stops offering this process's rooms to newcomers and making rooms here; running matches go on.
  void drain();
  // Rooms with players in them.
  std::size_t roomsInUse() const;

 private:
  struct Parts;
  Status makeDirectory(const RoomServiceOptions& options, std::uint64_t seed);
  std::unique_ptr<Parts> parts_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopping_{false};
  std::uint16_t port_ = 0;
  std::vector<std::uint16_t> gameServerPorts_;
};

}  // namespace party::rooms
