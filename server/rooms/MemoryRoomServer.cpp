/*
 * Builds a master and its game servers on one in-memory network, all sharing one directory, and
 * moves packets only when pump is called. Each endpoint has its own MemoryAdapter, which turns
 * polled network events into endpoint calls.
 */
#include "server/rooms/MemoryRoomServer.h"

#include "platform/base/Check.h"

namespace party::rooms {

void MemoryAdapter::pump(Endpoint& endpoint) {
  // The buffer is a member so its capacity is reused from one pump to the next.
  events_.clear();
  host_->poll(events_);
  for (wire::NetEvent& e : events_) {
    switch (e.type) {
      case wire::NetEvent::Type::Connected:
        endpoint.onConnect(e.peer, host_->addressOf(e.peer));
        break;
      case wire::NetEvent::Type::Received:
        endpoint.onReceive(e.peer, e.channel, e.data);
        break;
      case wire::NetEvent::Type::Disconnected:
        endpoint.onDisconnect(e.peer);
        break;
    }
  }
  // Runs even when no event came in, so timeouts advance on an idle link.
  endpoint.update();
}

MemoryRoomServer::MemoryRoomServer(wire::MemoryNetwork& net, ServerClock clock, Options options)
    : name_(options.name), directory_(options.seed) {
  auto masterHost = net.listen(name_);
  check(masterHost != nullptr, "an in-memory room server of that name is already listening");
  masterLink_ = std::make_unique<MemoryAdapter>(masterHost);
  master_ = std::make_unique<Master>(*masterLink_, directory_, clock, options.limits, options.log);
  master_->setTicketKeys(options.keys);
  for (int k = 0; k < options.shards; ++k) {
    const std::string name = name_ + "/" + std::to_string(k);
    auto host = net.listen(name);
    check(host != nullptr, "an in-memory game server of that name is already listening");
    auto link = std::make_unique<MemoryAdapter>(host);
    // The directory starts empty, so the index returned here equals k.
    const int shard = directory_.addShard("mem:" + name);
    auto server = std::make_unique<GameServer>(*link, directory_, shard, clock, options.limits, options.log);
    server->setTicketKeys(options.keys);
    server->setSpawnPolicy(options.spawnPolicy);
    if (options.hostLauncher) server->setHostLauncher(options.hostLauncher, "mem:" + name);
    // Both are held by pointer, so growing the vector does not move the adapter its server was
    // built on.
    shards_.emplace_back(std::move(link), std::move(server));
  }
}

// The master goes first, so a placement it makes is in the directory before the game servers
// handle their packets.
void MemoryRoomServer::pump() {
  masterLink_->pump(*master_);
  for (auto& [link, server] : shards_) link->pump(*server);
}

}  // namespace party::rooms
