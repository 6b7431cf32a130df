/*
 * Puts a room server on a simulation's in-memory network, with an optional pool of hosts that
 * reach it over that same network. The pool is also the server's launcher, so a room queued while
 * the server pumps gets its host, and that host's first frame, within the same pump.
 */
#include "apps/wiring/InMemoryRooms.h"

#include "apps/wiring/AvatarSpawns.h"
#include "apps/wiring/HostPool.h"
#include "platform/net/ClientTransport.h"
#include "server/rooms/MemoryRoomServer.h"

namespace party::wiring {
namespace {

class InMemoryRooms final : public content::SimulatedServer {
 public:
  InMemoryRooms(wire::MemoryNetwork& network, std::function<std::uint64_t()> clockMs, std::uint64_t seed,
                rooms::TicketKeys keys, const SimulatedHosts& hosts, std::uint64_t heldSeatMs)
      : pool_(hostPool(network, seed, hosts)),
        server_(network, std::move(clockMs), options(seed, std::move(keys), heldSeatMs)) {}
  ~InMemoryRooms() override { pool_.reset(); }  // the hosts leave while their server still runs
  std::string address() const override { return server_.address(); }
  void pump() override {
    server_.pump();
    if (pool_) pool_->step();
  }
  // Null means hosting is off; an empty list means no match has finished yet. The list is the
  // pool's own and grows as the pump goes on.
  const std::vector<content::MatchRecord::MatchResult>* hostedMatches() const override {
    return pool_ ? &pool_->finished() : nullptr;
  }

 private:
  static std::shared_ptr<HostPool> hostPool(wire::MemoryNetwork& network, std::uint64_t seed,
                                            const SimulatedHosts& hosts) {
    if (!hosts.on) return nullptr;
    // realClock stays false, so each pump moves a host by one fixed frame, however long it really
    // takes.
    HostPoolOptions o;
    o.dataDir = hosts.dataDir;
    o.seed = seed;
    o.levels = hosts.levels;
    o.printLog = hosts.printLog;
    o.accountsUrl = hosts.accountsUrl;
    // Called once for each host made. It holds the network by reference, so the network must
    // outlive the pool.
    o.transport = [&network] { return makeMemoryTransport(network); };
    return std::make_shared<HostPool>(std::move(o));
  }
  rooms::MemoryRoomServer::Options options(std::uint64_t seed, rooms::TicketKeys keys,
                                          std::uint64_t heldSeatMs) const {
    rooms::MemoryRoomServer::Options o;
    o.limits.heldSeatMs = heldSeatMs;
    o.seed = seed;
    o.keys = std::move(keys);
    o.spawnPolicy = avatarSpawns();
    o.hostLauncher = pool_;
    return o;
  }
  // Must stay declared before server_: members are built in this order, and options() copies pool_
  // into the server's settings.
  std::shared_ptr<HostPool> pool_;
  rooms::MemoryRoomServer server_;
};

}  // namespace

content::ServerFactory inMemoryRooms(rooms::TicketKeys keys, SimulatedHosts hosts, std::uint64_t heldSeatMs) {
  // The settings are captured by value and copied again at each call, so one factory can make
  // several servers alike.
  return [keys, hosts, heldSeatMs](wire::MemoryNetwork& network, std::function<std::uint64_t()> clockMs,
                                   std::uint64_t seed) {
    return std::unique_ptr<content::SimulatedServer>(
        std::make_unique<InMemoryRooms>(network, std::move(clockMs), seed, keys, hosts, heldSeatMs));
  };
}

}  // namespace party::wiring
