// The master and a game server fed a script of hostile traffic from four peers: connects,
// disconnects, packets on either channel, the passage of time, and room entries with the tickets
// the master really handed out (so the fuzzer reaches the rooms). Nothing may crash or leak.
#include <cstdint>
#include <map>

#include "server/rooms/GameServer.h"
#include "server/rooms/Master.h"
#include "server/rooms/MemoryDirectory.h"

namespace {

using namespace party;
using namespace party::wire;

struct RecordingLink final : rooms::Link {
  std::map<PeerId, std::string> tickets;  // the last ticket each peer was given
  std::map<PeerId, bool> open;
  void send(PeerId peer, Channel, ByteView data) override {
    if (auto go = decode<GoToRoom>(data)) tickets[peer] = go->ticket;
  }
  void disconnect(PeerId peer, DisconnectCause) override { open[peer] = false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t now = 0;
  auto clock = [&now] { return now; };
  rooms::MemoryDirectory directory(1);
  RecordingLink masterLink, shardLink;
  const int shard = directory.addShard("mem:s");
  rooms::Limits limits;
  rooms::Master master(masterLink, directory, clock, limits, {});
  rooms::GameServer server(shardLink, directory, shard, clock, limits, {});
  // Every peer starts connected and greeted on both endpoints.
  for (PeerId p = 1; p <= 4; ++p) {
    const Bytes hello = encode(Hello{kProtocolVersion, "p"});
    for (rooms::Endpoint* e : {static_cast<rooms::Endpoint*>(&master), static_cast<rooms::Endpoint*>(&server)}) {
      e->onConnect(p);
      e->onReceive(p, Channel::Reliable, hello);
    }
  }
  std::size_t i = 0;
  while (i + 2 <= size) {
    const std::uint8_t op = data[i], len = data[i + 1];
    i += 2;
    const PeerId peer = 1 + (op & 3);
    rooms::Endpoint& target = (op & 4) ? static_cast<rooms::Endpoint&>(server) : master;
    const std::size_t n = std::min<std::size_t>(len, size - i);
    const ByteView payload(data + i, n);
    switch (op >> 3) {
      case 0:
        target.onReceive(peer, Channel::Reliable, payload), i += n;
        break;
      case 1:
        target.onReceive(peer, Channel::Ticks, payload), i += n;
        break;
      case 2:
        target.onConnect(peer);
        break;
      case 3:
        target.onDisconnect(peer);
        break;
      case 4:
        now += len * 100;
        master.update();
        server.update();
        break;
      case 5: {
        const Bytes enter = encode(EnterRoom{masterLink.tickets[peer]});
        server.onReceive(peer, Channel::Reliable, enter);
        break;
      }
      case 6: {
        const Bytes hello = encode(Hello{kProtocolVersion, "p"});
        target.onReceive(peer, Channel::Reliable, hello);
        break;
      }
      default:
        i += n;
        break;
    }
  }
  return 0;
}
