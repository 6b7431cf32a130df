/*
 * Builds the room server's parts in start(), runs them on threads of their own, and takes them
 * down in stop(). The directory is made first, then the master's port and the game servers' ports
 * are opened, and threads start only once all of that has succeeded. Each thread pumps one adapter
 * into the endpoint at the same index, and the endpoints share the directory, the clock and the
 * metrics.
 */
#include "server/rooms/RoomService.h"

#include <algorithm>
#include <chrono>

#include "platform/base/Cores.h"
#include "server/rooms/EnetAdapter.h"
#include "server/rooms/GameServer.h"
#include "server/rooms/Master.h"
#include "server/rooms/MemoryDirectory.h"
#include "server/rooms/RedisDirectory.h"
#include "server/rooms/RoomMetrics.h"
#include "server/rooms/ServiceDirectory.h"
#include "server/rooms/SignedSeats.h"

namespace party::rooms {

// Members are destroyed from last to first, so the endpoints go before the adapters, metrics and
// directory they refer to. Keep a new member above whatever refers to it.
struct RoomService::Parts {
  std::unique_ptr<ServiceDirectory> directory;
  std::unique_ptr<RoomMetrics> metrics;
  std::vector<std::unique_ptr<EnetAdapter>> adapters;  // [0] is the master's
  std::vector<std::unique_ptr<Endpoint>> endpoints;
};

namespace {
// A wildcard bind is something to listen on, not to connect to, so a host beside this process is
// sent to loopback instead.
std::string localAddress(const std::string& bind) {
  return bind == "0.0.0.0" ? "127.0.0.1" : bind;
}
}  // namespace

// With 8 usable cores this gives 7; one core still gives 1, and 100 cores stop at 64.
int defaultShards() {
  return std::clamp(usableCores() - 1, 1, kMaxShards);
}

RoomService::RoomService() = default;
RoomService::~RoomService() {
  stop();
}

// The checks run before a shared directory is built, so a refused setup makes start() return
// before any port is opened.
Status RoomService::makeDirectory(const RoomServiceOptions& options, std::uint64_t seed) {
  if (options.directory.empty()) {
    parts_->directory = std::make_unique<ServiceDirectory>(std::make_unique<MemoryDirectory>(seed), options.metrics);
    return Done{};
  }
  auto address = parseRedisUrl(options.directory);
  if (!address) return Failure{"--directory: " + address.error()};
  // Another machine's players need an address that reaches this one.
  if (options.advertise.empty() && options.bind == "0.0.0.0")
    return Failure{"a shared directory needs --advertise HOST when listening on every address"};
  // Every process on the directory checks the others' seat tickets: they share the keys file.
  if (options.keys.match.empty())
    return Failure{"a shared directory needs the keys file, whose match key signs seat tickets"};
  RedisDirectoryOptions o;
  o.address = std::move(address).value();
  o.seatKey = seatKeyFrom(options.keys.match);
  o.seed = seed;
  o.log = options.log;
  parts_->directory =
      std::make_unique<ServiceDirectory>(std::make_unique<RedisDirectory>(std::move(o)), options.metrics);
  return Done{};
}

Status RoomService::start(RoomServiceOptions options) {
  // Makes a second start() a restart. stop() leaves stopping_ true, so it must be cleared again or
  // the new threads would quit at once.
  stop();
  stopping_ = false;
  const auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  parts_ = std::make_unique<Parts>();
  gameServerPorts_.clear();
  if (Status made = makeDirectory(options, seed ^ 0x9e3779b97f4a7c15ull); !made) return made;
  if (options.metrics) parts_->metrics = std::make_unique<RoomMetrics>(*options.metrics, options.shards);
  const auto epoch = std::chrono::steady_clock::now();
  ServerClock clock = [epoch] {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch).count());
  };
  auto master = std::make_unique<EnetAdapter>();
  if (Status opened = master->open(options.bind, options.port); !opened) return opened;
  port_ = master->port();
  // Clients reach the game servers at the master's host when it listens on every address.
  const std::string host = !options.advertise.empty()  ? options.advertise
                           : options.bind == "0.0.0.0" ? ""
                                                       : options.bind;
  if (options.hostLauncher) options.limits.hostsAddress = localAddress(options.bind);
  for (int k = 0; k < options.shards; ++k) {
    auto adapter = std::make_unique<EnetAdapter>();
    if (Status opened = adapter->open(options.bind, 0); !opened) return opened;
    gameServerPorts_.push_back(adapter->port());
    const int shard = parts_->directory->addShard(host + ":" + std::to_string(adapter->port()));
    auto server = std::make_unique<GameServer>(*adapter, *parts_->directory, shard, clock, options.limits, options.log);
    server->setTicketKeys(options.keys);
    server->setSpawnPolicy(options.spawnPolicy);
    // The host runs beside this process: it reaches the game server on the address it binds.
    if (options.hostLauncher)
      server->setHostLauncher(options.hostLauncher, localAddress(options.bind) + ":" + std::to_string(adapter->port()));
    parts_->endpoints.push_back(std::move(server));
    parts_->adapters.push_back(std::move(adapter));
  }
  auto masterEndpoint = std::make_unique<Master>(*master, *parts_->directory, clock, options.limits, options.log);
  masterEndpoint->setTicketKeys(options.keys);
  parts_->endpoints.insert(parts_->endpoints.begin(), std::move(masterEndpoint));
  parts_->adapters.insert(parts_->adapters.begin(), std::move(master));
  for (auto& endpoint : parts_->endpoints) endpoint->setMetrics(parts_->metrics.get());
  // The master was put at the front of both vectors to keep adapters[k] and endpoints[k] a pair.
  // From here the threads read both without a lock, so nothing may be added or moved until stop()
  // has joined them.
  for (std::size_t k = 0; k < parts_->adapters.size(); ++k) {
    threads_.emplace_back([this, k] {
      EnetAdapter& adapter = *parts_->adapters[k];
      Endpoint& endpoint = *parts_->endpoints[k];
      while (!stopping_) adapter.pump(endpoint, 1);
      adapter.close();
    });
  }
  return Done{};
}

void RoomService::drain() {
  if (parts_) parts_->directory->drain();
}

std::size_t RoomService::roomsInUse() const {
  return parts_ ? parts_->directory->roomsInUse() : 0;
}

// The threads are joined before parts_ is freed, because they use it until they end. This must not
// be called from a server thread, the log callback included, as that thread would be joining
// itself.
void RoomService::stop() {
  stopping_ = true;
  for (auto& t : threads_) t.join();
  threads_.clear();
  parts_.reset();
}

}  // namespace party::rooms
