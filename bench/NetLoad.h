#pragma once
// A load generator for the room server: rooms of four simulated clients over UDP, each sending one
// avatar tick 20 times a second, measuring the relay latency of every tick received and the loss.
// The server under test runs in a child process, so the two do not share a CPU's caches or a lock.
#include <cstdint>

namespace party::bench {

enum class RelayKind {
  Rooms,     // the room server: master, one game server, the whole protocol
  BareEnet,  // a bare ENet forwarder: rooms by connection order, one datagram per forwarded tick
};

struct LoadResult {
  bool ran = false;
  double p99Ms = 0;
  std::uint64_t expected = 0, received = 0;
  bool lossless() const { return ran && received >= expected; }
};

LoadResult runRelayLoad(RelayKind kind, int rooms, double seconds);

}  // namespace party::bench
