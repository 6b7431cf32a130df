#pragma once
// What the room server tells its monitoring. The endpoints count from their own threads; the
// game servers' census of their rooms is taken on their threads and summed when read.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>

#include "platform/net/wire/Wire.h"
#include "server/metrics/Registry.h"

namespace party::rooms {

struct RoomCensus {
  std::uint32_t open = 0;    // rooms still taking players
  std::uint32_t closed = 0;  // rooms whose seats are filled: a match is on
  std::uint32_t players = 0;
  std::uint32_t bots = 0;  // bot avatars spawned in the rooms
  std::uint32_t hosted = 0;  // rooms whose host is in
};

class RoomMetrics {
 public:
  RoomMetrics(metrics::Registry& registry, int shards);

  void connected();
  void disconnected();
  // A newcomer turned away: the address's share or the server's capacity was used up.
  void turnedAway(bool addressFull);
  void refused(wire::ErrorCode code);
  void dropped(wire::DisconnectCause cause);
  // From a tick's arrival to the datagram that carries it on.
  void relayed(double seconds) { relay_.observe(seconds); }

  // True a couple of times a second, when a shard should take its census.
  bool censusDue(int shard, std::uint64_t nowMs);
  void census(int shard, const RoomCensus& counts);

 private:
  struct Shard {
    std::atomic<std::uint64_t> lastMs{0};
    std::atomic<std::uint32_t> open{0}, closed{0}, players{0}, bots{0}, hosted{0};
  };
  static void refresh(metrics::Registry& registry, const std::deque<Shard>& shards);

  metrics::Registry& registry_;
  metrics::Counter& connections_;
  metrics::Gauge& peers_;
  metrics::Histogram& relay_;
  // A deque keeps the atomics in place; shared with the registry's read-out, which may outlive
  // this service.
  std::shared_ptr<std::deque<Shard>> shards_ = std::make_shared<std::deque<Shard>>();
};

}  // namespace party::rooms
