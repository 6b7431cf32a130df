#pragma once
// A load generator for the room server: rooms of four simulated clients over UDP, each sending one
// avatar tick 20 times a second, measuring the relay latency of every tick received and the loss.
// The server under test runs in a child process, so the two do not share a CPU's caches or a lock.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace party::rooms {
struct RoomServiceOptions;
}

namespace party::bench {

enum class RelayKind {
  Rooms,     // the room server: master, one game server, the whole protocol
  BareEnet,  // a bare ENet forwarder: rooms by connection order, one datagram per forwarded tick
};

struct LoadResult {
  bool ran = false;
  double p99Ms = 0;
  std::uint64_t expected = 0, received = 0;
  // Over the measured seconds: the cores the load's own threads used, and the servers'.
  double loadCores = 0, serverCores = 0;
  bool lossless() const { return ran && received >= expected; }
};

// Room servers under test: one, or several sharing a room directory on Redis (the load's rooms
// are made on each in turn, and random joins go wherever the directory sends them).
struct RelaySetup {
  int processes = 1;
  std::string directory;  // redis://HOST:PORT with several processes
  int shards = 1;         // game servers per process; 0: one per core it may run on, bar the master's
  // The cores each process may run on, by process, and those of the load's own threads; none: any.
  std::vector<std::vector<int>> cores;
  std::vector<int> loadCores;
  // Whether the load's threads spin (where each has a core); unset: if the machine has cores to
  // spare as the load starts. A capacity search settles it once, so its counts compare.
  std::optional<bool> spin;
  // Runs on top of the load, given the first server's port; the latency is measured while it
  // runs, instead of for the given seconds.
  std::function<void(std::uint16_t port)> alongside;
  // Runs in each room server's process before it starts: what the servers under test do besides
  // relaying (hosting the rooms' matches).
  std::function<void(rooms::RoomServiceOptions&)> serverOptions;
};

// Where the machine is quiet (four cores in five idle just now), the load's threads and
// the real match's clients spin rather than sleep between packets: a sleeping client adds its own
// wake-up to every tick it times, and on loopback the server's send pays for waking it. On a busy
// machine spinning would take the cores the server needs.
bool spinWhileWaiting();

LoadResult runRelayLoad(RelayKind kind, int rooms, double seconds, const RelaySetup& setup = {});

// The largest count that holds: doubling from first while counts hold, then halving the gap between
// the last that held and the first that failed down to a tenth (at least minGap). No count past
// most is tried; the search stops once outOfTime says so, and says it was cut short.
struct CountFound {
  int count = 0;
  bool bounded = false;
};
CountFound largestHolding(int first, int most, int minGap, const std::function<bool(int)>& holds,
                          const std::function<bool()>& outOfTime);

struct Capacity {
  int rooms = 0;
  bool bounded = false;  // the search ran out of time before it had narrowed the gap
  LoadResult atBest;     // of the count found: the cores the load and the servers used
  double loadAverage = 0;  // of the machine, as that count was measured
};

// The most rooms of four held with relay p99 at most 2 ms and nothing lost: doubling from the
// first count, then halving the gap to a tenth, within the given seconds.
Capacity roomCapacity(RelayKind kind, const RelaySetup& setup = {}, double budgetSeconds = 30, int firstRooms = 25);

// The cores of this machine from first to first + count, wrapped; for pinning a process.
std::vector<int> cores(int first, int count);

}  // namespace party::bench
