#pragma once
// The room server on an in-memory network: a master and its game servers, driven by the caller's
// thread (pump), so tests and simulations with several clients stay deterministic.
#include <memory>
#include <string>
#include <vector>

#include "platform/net/wire/MemoryNetwork.h"
#include "server/rooms/GameServer.h"
#include "server/rooms/Master.h"
#include "server/rooms/MemoryDirectory.h"

namespace party::rooms {

// Runs one endpoint on one in-memory host.
class MemoryAdapter final : public Link {
 public:
  explicit MemoryAdapter(std::shared_ptr<wire::MemoryNetwork::Host> host) : host_(std::move(host)) {}
  void send(PeerId peer, Channel channel, ByteView data) override { host_->send(peer, channel, data); }
  void disconnect(PeerId peer, DisconnectCause cause) override { host_->disconnect(peer, cause); }
  void pump(Endpoint& endpoint);

 private:
  std::shared_ptr<wire::MemoryNetwork::Host> host_;
  std::vector<wire::NetEvent> events_;
};

class MemoryRoomServer {
 public:
  struct Options {
    std::string name = "rooms";  // the master is "mem:rooms", game server k "mem:rooms/k"
    int shards = 1;
    Limits limits;
    std::uint64_t seed = 1;
    LogSink log;
    TicketKeys keys;
    std::shared_ptr<const SpawnPolicy> spawnPolicy;
    std::shared_ptr<HostLauncher> hostLauncher;  // null: players' games own their rooms
  };
  // The clock gives the service time in milliseconds (a virtual one keeps runs repeatable).
  MemoryRoomServer(wire::MemoryNetwork& net, ServerClock clock, Options options);
  MemoryRoomServer(wire::MemoryNetwork& net, ServerClock clock) : MemoryRoomServer(net, std::move(clock), Options{}) {}

  // Hands every pending packet to its endpoint and runs the timeouts.
  void pump();
  std::string address() const { return "mem:" + name_; }
  Master& master() { return *master_; }
  GameServer& shard(int k) { return *shards_[static_cast<std::size_t>(k)].second; }
  MemoryDirectory& directory() { return directory_; }

 private:
  std::string name_;
  MemoryDirectory directory_;
  std::unique_ptr<MemoryAdapter> masterLink_;
  std::unique_ptr<Master> master_;
  std::vector<std::pair<std::unique_ptr<MemoryAdapter>, std::unique_ptr<GameServer>>> shards_;
};

}  // namespace party::rooms
