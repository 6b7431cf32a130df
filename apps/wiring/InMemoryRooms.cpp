#include "apps/wiring/InMemoryRooms.h"

#include "apps/wiring/AvatarSpawns.h"
#include "server/rooms/MemoryRoomServer.h"

namespace party::wiring {
namespace {

class InMemoryRooms final : public content::SimulatedServer {
 public:
  InMemoryRooms(wire::MemoryNetwork& network, std::function<std::uint64_t()> clockMs, std::uint64_t seed,
                rooms::TicketKeys keys, std::uint64_t heldSeatMs)
      : server_(network, std::move(clockMs), options(seed, std::move(keys), heldSeatMs)) {}
  std::string address() const override { return server_.address(); }
  void pump() override { server_.pump(); }

 private:
  static rooms::MemoryRoomServer::Options options(std::uint64_t seed, rooms::TicketKeys keys,
                                                  std::uint64_t heldSeatMs) {
    rooms::MemoryRoomServer::Options o;
    o.limits.heldSeatMs = heldSeatMs;
    o.seed = seed;
    o.keys = std::move(keys);
    o.spawnPolicy = avatarSpawns();
    return o;
  }
  rooms::MemoryRoomServer server_;
};

}  // namespace

content::ServerFactory inMemoryRooms(rooms::TicketKeys keys, std::uint64_t heldSeatMs) {
  return [keys, heldSeatMs](wire::MemoryNetwork& network, std::function<std::uint64_t()> clockMs, std::uint64_t seed) {
    return std::unique_ptr<content::SimulatedServer>(
        std::make_unique<InMemoryRooms>(network, std::move(clockMs), seed, keys, heldSeatMs));
  };
}

}  // namespace party::wiring
