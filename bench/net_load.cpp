#include <enet/enet.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/NetLoad.h"
#include "bench/Processes.h"
#include "platform/net/wire/TickCodec.h"
#include "server/rooms/EnetAdapter.h"
#include "server/rooms/RoomService.h"
#include "server/tickets/Crypto.h"

namespace party::bench {
namespace {

using namespace party::wire;
using Clock = std::chrono::steady_clock;

// One load thread's ENet host serves at most 4095 peers, and each of its service calls walks every
// one of them: fewer per thread keep a thread's turn, and so the latency it times, short.
constexpr int kRoomsPerThread = 500;
constexpr int kMaxRooms = 6400;
// Handshakes one load thread has under way at once: thousands at the same instant would pass the
// master's connection cap and time out together.
constexpr int kHandshakesPerThread = 128;

// Microseconds on the steady clock. Ticks are stamped and read back in the same process, so the
// difference is a true round through the relay.
std::int64_t nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// The bare forwarder: every 4 consecutive connections are a room; a packet on channel 1 goes to
// the other three. What a batch of events queued leaves in one flush, as the room server's does:
// each flush walks every peer.
void bareForwarder(ENetHost* host, int readFd) {
  std::vector<ENetPeer*> order;
  ENetEvent e;
  for (;;) {
    char c;
    if (read(readFd, &c, 1) == 0) return;  // the parent closed the pipe: stop
    // One wait, then every event already received: each service call looks at every peer.
    for (int got = enet_host_service(host, &e, 1); got > 0; got = enet_host_check_events(host, &e)) {
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        enet_peer_throttle_configure(e.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION,
                                     0);
        e.peer->data = reinterpret_cast<void*>(order.size());
        order.push_back(e.peer);
      } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        const auto index = reinterpret_cast<std::size_t>(e.peer->data);
        const std::size_t room = index / 4 * 4;
        for (std::size_t k = room; k < room + 4 && k < order.size(); ++k) {
          if (k == index) continue;
          enet_peer_send(order[k], 1, enet_packet_create(e.packet->data, e.packet->dataLength, 0));
        }
        enet_packet_destroy(e.packet);
      }
    }
    enet_host_flush(host);
  }
}

// The calling thread, and the threads it starts from now on, run only on these cores.
void pin(const std::vector<int>& cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int c : cores) CPU_SET(c, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// Runs the server in a child process; the port comes back through a pipe, and closing the other
// pipe stops it.
struct ServerProcess {
  pid_t pid = -1;
  // Write end of the stop pipe. Nothing is written to it; closing it is the signal.
  int stopFd = -1;
  std::uint16_t port = 0;

  bool start(RelayKind kind, const RelaySetup& setup, std::size_t index) {
    int portPipe[2], stopPipe[2];
    if (pipe(portPipe) != 0 || pipe(stopPipe) != 0) return false;
    // Drawn before the fork: the processes on one directory check each other's seat tickets.
    static const std::string matchKey = tickets::randomBytes(32);
    pid = fork();
    if (pid == 0) {
      close(portPipe[0]);
      close(stopPipe[1]);
      if (index < setup.cores.size()) pin(setup.cores[index]);
      fcntl(stopPipe[0], F_SETFL, O_NONBLOCK);
      std::uint16_t p = 0;
      if (kind == RelayKind::Rooms) {
        rooms::RoomService service;
        rooms::RoomServiceOptions o;
        o.port = 0;
        o.limits.messagesPerSecond = 1000;
        // Every load client is on loopback, one address, and thousands of them reserve a seat
        // within the seconds a reservation counts for.
        o.limits.peersPerAddress = o.limits.peers;
        o.limits.reservationsPerAddress = 1u << 20;
        o.limits.connectsPerAddressPerSecond = o.limits.peers;
        o.directory = setup.directory;
        o.keys.match = matchKey;
        o.shards = setup.shards > 0 ? setup.shards : rooms::defaultShards();
        if (setup.serverOptions) setup.serverOptions(o);
        if (service.start(o)) p = service.port();
        (void)!write(portPipe[1], &p, sizeof p);
        char c;
        fcntl(stopPipe[0], F_SETFL, 0);
        while (read(stopPipe[0], &c, 1) > 0) {
        }
        service.stop();
      } else {
        enet_initialize();
        ENetAddress a{};
        enet_address_set_host_ip(&a, "127.0.0.1");
        ENetHost* host = enet_host_create(&a, 4095, 2, 0, 0);
        ENetAddress bound{};
        if (host) {
          enet_socket_get_address(host->socket, &bound);
          rooms::widenSocketBuffers(host->socket);
        }
        p = bound.port;
        (void)!write(portPipe[1], &p, sizeof p);
        if (host) bareForwarder(host, stopPipe[0]);
      }
      _exit(0);
    }
    close(portPipe[1]);
    close(stopPipe[0]);
    stopFd = stopPipe[1];
    const bool ok = read(portPipe[0], &port, sizeof port) == sizeof port && port != 0;
    close(portPipe[0]);
    return ok;
  }
  ~ServerProcess() {
    if (stopFd >= 0) close(stopFd);
    if (pid > 0) waitpid(pid, nullptr, 0);
  }
};

// A child forked later holds the stop pipes of the earlier ones (a fork copies them), so the last
// one stops first.
struct ServerGroup {
  // Held by pointer because a copied ServerProcess would close the pipe and wait for the child
  // twice.
  std::vector<std::unique_ptr<ServerProcess>> servers;
  ~ServerGroup() {
    while (!servers.empty()) servers.pop_back();
  }
};

// A Rooms client passes through these in order up to InRoom, and goes back to ToMaster if entering
// fails. Raw is the one phase of a bare forwarder client, which has no handshake.
enum class Phase { ToMaster, MasterHello, Placing, ToGame, GameHello, Entering, InRoom, Raw };

struct LoadClient {
  ENetPeer* peer = nullptr;
  ENetAddress master{};
  Phase phase = Phase::ToMaster;
  bool creates = false;
  int room = 0;
  std::uint32_t number = 0;
  int players = 0;
  double phaseFraction = 0;
  std::int64_t nextSend = 0;
  enet_uint16 gamePort = 0;
  std::string ticket;
  bool started = false;
  int retries = 0;  // handshakes started again after a timeout
  std::int64_t retryAt = 0;  // a join that found no room tries again then
  std::int64_t pingAt = 0;   // the server drops a peer that stays silent
};

// kind and masters are filled before the threads start and then just read. The atomics change
// while they run: the main thread sets the times and go, the load threads raise seated.
struct Shared {
  RelayKind kind;
  std::vector<ENetAddress> masters;
  std::atomic<std::int64_t> measureFrom{0}, measureTo{0}, stopAt{0};
  std::atomic<int> seated{0};
  std::atomic<bool> go{false};
};

template <class M>
void sendTo(ENetPeer* peer, const M& m) {
  const Bytes b = encode(m);
  enet_peer_send(peer, 0, enet_packet_create(b.data(), b.size(), ENET_PACKET_FLAG_RELIABLE));
}

// One avatar tick, the send time (microseconds) hidden in the position's bits.
Bytes avatarTick(std::uint32_t viewId, std::int64_t us) {
  Bytes b;
  Writer w(b);
  w.u8(static_cast<std::uint8_t>(Kind::TickUp));
  writeTickUpHeader(w, TickUpHeader{static_cast<std::uint64_t>(us / 1000), 0, {}});
  // Each half travels as the bit pattern of a float: 5,000,000,000 us gives hi 1 and lo
  // 705,032,704. This relies on the floats arriving bit for bit.
  const auto lo = static_cast<std::uint32_t>(us), hi = static_cast<std::uint32_t>(us >> 32);
  const std::vector<Value> values{Value::ofVec3({std::bit_cast<float>(lo), std::bit_cast<float>(hi), 1}),
                                  Value::ofQuat({1, 0, 0, 0}), Value::ofVec3({0, 0, 5})};
  writeEntry(w, viewId, values);
  return b;
}

// Takes one packet from the tick channel and records a latency for each entry list whose first
// value carries a send time inside the window.
void recordTicks(ByteView data, RelayKind kind, const Shared& s, std::vector<std::uint32_t>& latencies,
                 std::uint64_t& received) {
  auto entry = [&](ByteView entries) {
    const auto parsed = readEntries(entries);
    if (!parsed || parsed->empty() || parsed->front().values.empty()) return;
    const Value& v = parsed->front().values[0];
    const std::int64_t sent = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(v.f[0])) |
                              (static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(v.f[1])) << 32);
    // The window goes by send time, not arrival, so that received covers the same ticks as the
    // senders' count.
    if (sent < s.measureFrom || sent >= s.measureTo) return;
    ++received;
    latencies.push_back(static_cast<std::uint32_t>(std::max<std::int64_t>(0, nowUs() - sent)));
  };
  // The forwarder passes the sender's bytes on unchanged, so the kind byte and the upstream header
  // are still in front of the entries.
  if (kind == RelayKind::BareEnet) {
    Reader r(data);
    r.u8();
    TickUpHeader header;
    if (readTickUpHeader(r, header)) entry(data.subspan(r.position()));
    return;
  }
  const auto down = decode<TickDown>(data);
  if (!down) return;
  if (const auto sections = readSections(down->sections))
    for (const TickSection& sec : *sections) entry(sec.entries);
}

// A room's first client makes it, the others take any free seat.
void askForSeat(LoadClient& c) {
  if (c.creates)
    sendTo(c.peer, CreateRoom{"Load" + std::to_string(c.room), true, true, 4});
  else
    sendTo(c.peer, JoinRandom{});
}

void handleReliable(LoadClient& c, ByteView data, ENetHost* host, Shared& s) {
  switch (c.phase) {
    case Phase::MasterHello:
      if (!decode<Welcome>(data)) return;
      c.phase = Phase::Placing;
      askForSeat(c);
      return;
    case Phase::Placing:
      if (auto go = decode<GoToRoom>(data)) {
        c.ticket = go->ticket;
        c.gamePort = static_cast<enet_uint16>(std::stoi(go->address.substr(go->address.rfind(':') + 1)));
        enet_peer_disconnect_now(c.peer, 0);
        ENetAddress a = c.master;
        a.port = c.gamePort;
        c.peer = enet_host_connect(host, &a, 2, 0);
        c.peer->data = &c;
        c.phase = Phase::ToGame;
      } else if (decode<OperationFailed>(data)) {
        c.retryAt = nowUs() + 20000;  // the rooms are not all made yet, or the master is busy
      }
      return;
    case Phase::GameHello:
      if (!decode<Welcome>(data)) return;
      c.phase = Phase::Entering;
      sendTo(c.peer, EnterRoom{c.ticket});
      return;
    case Phase::Entering:
      if (auto joined = decode<RoomJoined>(data)) {
        c.number = joined->yourNumber;
        // A hosted room's host takes no seat: the room is full with four players.
        c.players = static_cast<int>(std::count_if(joined->players.begin(), joined->players.end(),
                                                   [](const PlayerInfo& p) { return !p.host; }));
        c.phaseFraction = tickPhase(joined->room);
        c.phase = Phase::InRoom;
        sendTo(c.peer, Spawn{c.number * kViewsPerPlayer + 1, "Avatar", {0, 0, 0}, {1, 0, 0, 0}});
        if (c.players == 4) ++s.seated;
      } else if (auto failed = decode<OperationFailed>(data)) {
        enet_peer_disconnect_now(c.peer, 0);
        c.peer = enet_host_connect(host, &c.master, 2, 0);
        c.peer->data = &c;
        // A room made already takes its maker as a joiner; one never made (a reservation that
        // lapsed on a busy machine) is still to make, or its three others would wait for ever.
        if (failed->code == static_cast<std::int32_t>(ErrorCode::NameTaken)) c.creates = false;
        c.phase = Phase::ToMaster;
      }
      return;
    case Phase::InRoom:
      if (const auto entered = decode<PlayerEntered>(data); entered && !entered->player.host && ++c.players == 4)
        ++s.seated;
      return;
    default:
      return;
  }
}

// Under load a connection attempt can time out before the server answers: the client starts
// again where it was, at the master or at its game server (with its ticket), or as a raw peer.
void retryHandshake(LoadClient& c, ENetHost* host) {
  ENetAddress to = c.master;
  switch (c.phase) {
    case Phase::ToMaster:
    case Phase::MasterHello:
    case Phase::Placing:
      c.phase = Phase::ToMaster;
      break;
    case Phase::ToGame:
    case Phase::GameHello:
    case Phase::Entering:
      to.port = c.gamePort;
      c.phase = Phase::ToGame;
      break;
    case Phase::Raw:
      if (c.players == 4) return;  // seated: what it misses from now on is loss
      break;
    case Phase::InRoom:
      return;
  }
  ++c.retries;
  c.retryAt = 0;
  c.peer = enet_host_connect(host, &to, 2, 0);
  c.peer->data = &c;
}

// One per thread, so no lock is needed; it is read after the join.
struct ThreadResult {
  std::vector<std::uint32_t> latencies;
  std::uint64_t received = 0, sent = 0;
};

bool seated(const LoadClient& c) {
  return c.phase == Phase::InRoom || (c.phase == Phase::Raw && c.players == 4);
}

// Starts the handshakes of the next clients while fewer than the most are under way.
void startHandshakes(std::vector<LoadClient>& clients, std::size_t& next, ENetHost* host) {
  int underWay = 0;
  for (std::size_t i = 0; i < next; ++i) underWay += seated(clients[i]) ? 0 : 1;
  for (; next < clients.size() && underWay < kHandshakesPerThread; ++next, ++underWay) {
    LoadClient& c = clients[next];
    c.started = true;
    c.peer = enet_host_connect(host, &c.master, 2, 0);
    c.peer->data = &c;
  }
}

struct LoadThreadPlan {
  int firstRoom = 0, rooms = 0;
  std::vector<int> cores;  // it may run on; empty: any
  bool spin = false;
};

void loadThread(Shared& s, const LoadThreadPlan& plan, ThreadResult& out) {
  if (!plan.cores.empty()) pin(plan.cores);
  // A client leaves the master before it connects to its game server: one peer each, and a few
  // more for handshakes started again.
  ENetHost* host = enet_host_create(nullptr, static_cast<std::size_t>(plan.rooms) * 4 + 64, 2, 0, 0);
  if (!host) return;
  rooms::widenSocketBuffers(host->socket);
  std::vector<LoadClient> clients(static_cast<std::size_t>(plan.rooms) * 4);
  for (std::size_t i = 0; i < clients.size(); ++i) {
    LoadClient& c = clients[i];
    c.room = plan.firstRoom + static_cast<int>(i / 4);
    c.creates = i % 4 == 0;
    c.master = s.masters[static_cast<std::size_t>(c.room) % s.masters.size()];
    c.phase = s.kind == RelayKind::Rooms ? Phase::ToMaster : Phase::Raw;
    c.phaseFraction = static_cast<double>((c.room * 37) % 1000) / 1000.0;
  }
  std::size_t nextToStart = 0;
  const enet_uint32 waitMs = plan.spin ? 0 : 1;
  ENetEvent e;
  while (nowUs() < s.stopAt || !s.go) {
    if (nextToStart < clients.size()) startHandshakes(clients, nextToStart, host);
    bool queued = false;
    for (int got = enet_host_service(host, &e, waitMs); got > 0; got = enet_host_check_events(host, &e)) {
      auto* c = static_cast<LoadClient*>(e.peer->data);
      if (!c) {
        if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        continue;
      }
      if (e.type == ENET_EVENT_TYPE_CONNECT) {
        enet_peer_throttle_configure(e.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION,
                                     0);
        // As the game's own link: fewer keep-alives than ENet's default.
        enet_peer_timeout(e.peer, 32, 5000, 10000);
        enet_peer_ping_interval(e.peer, 2000);
        if (c->phase == Phase::ToMaster)
          c->phase = Phase::MasterHello;
        else if (c->phase == Phase::ToGame)
          c->phase = Phase::GameHello;
        if (c->phase == Phase::Raw) {
          c->players = 4;
          ++s.seated;
        } else {
          sendTo(c->peer, Hello{kProtocolVersion, "load"});
        }
      } else if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
        if (e.peer == c->peer) retryHandshake(*c, host);
      } else if (e.type == ENET_EVENT_TYPE_RECEIVE) {
        const ByteView data(e.packet->data, e.packet->dataLength);
        if (e.channelID == 1)
          recordTicks(data, s.kind, s, out.latencies, out.received);
        else
          handleReliable(*c, data, host, s);
        enet_packet_destroy(e.packet);
      }
    }
    const std::int64_t now = nowUs();
    for (LoadClient& c : clients) {
      if (!c.started) break;
      if (c.retryAt != 0 && now >= c.retryAt) {
        c.retryAt = 0;
        askForSeat(c);
        queued = true;
      }
      if (c.phase == Phase::InRoom && now >= c.pingAt) {
        c.pingAt = now + 2'000'000;
        sendTo(c.peer, Ping{0});
        queued = true;
      }
      if (!s.go || c.players < 4) continue;
      if (c.nextSend == 0) c.nextSend = (now / 50000 + 1) * 50000 + static_cast<std::int64_t>(c.phaseFraction * 50000);
      if (now < c.nextSend) continue;
      c.nextSend += 50000;
      c.pingAt = now + 2'000'000;  // a tick is sign of life enough
      const std::int64_t t = nowUs();
      if (t >= s.measureFrom && t < s.measureTo) ++out.sent;
      const Bytes tick = avatarTick(c.number * kViewsPerPlayer + 1, t);
      enet_peer_send(c.peer, 1, enet_packet_create(tick.data(), tick.size(), 0));
      queued = true;
    }
    // A flush walks every peer: only when something waits to leave.
    if (queued) enet_host_flush(host);
  }
  enet_host_destroy(host);
}

// Rooms split over threads, on given cores a thread per core at least. Each may run on any of
// them: one held to a single core waits out whatever else the machine runs there. A thread spins
// only while there is a core for each: two spinning on one time each other's turns.
std::vector<LoadThreadPlan> planLoadThreads(int rooms, const std::vector<int>& cores, std::optional<bool> spinning) {
  const int given = static_cast<int>(cores.size());
  const int wanted = std::max(given > 0 ? given : 4, (rooms + kRoomsPerThread - 1) / kRoomsPerThread);
  const int threads = std::max(1, std::min(rooms, wanted));
  const bool spin = spinning.value_or(spinWhileWaiting()) && threads <= (given > 0 ? given : 4);
  std::vector<LoadThreadPlan> plans;
  for (int t = 0, first = 0; t < threads; ++t) {
    const int n = rooms / threads + (t < rooms % threads ? 1 : 0);
    plans.push_back({first, n, cores, spin});
    first += n;
  }
  return plans;
}

// CPU seconds so far of this process (the load's threads) and of the servers under test.
struct Spent {
  double load = 0, servers = 0;
};
Spent cpuSpent(const ServerGroup& group) {
  Spent out;
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  out.load = static_cast<double>(self.ru_utime.tv_sec + self.ru_stime.tv_sec) +
             static_cast<double>(self.ru_utime.tv_usec + self.ru_stime.tv_usec) * 1e-6;
  for (const auto& server : group.servers) out.servers += processCpuSeconds(server->pid);
  return out;
}

// Idle and all jiffies of the whole machine so far, from /proc/stat's first line.
std::pair<double, double> machineJiffies() {
  std::ifstream stat("/proc/stat");
  std::string cpu;
  stat >> cpu;
  double idle = 0, all = 0, field = 0;
  for (int k = 0; k < 8 && stat >> field; ++k) {
    all += field;
    if (k == 3 || k == 4) idle += field;  // idle, iowait
  }
  return {idle, all};
}
}  // namespace

// Four cores in five idle over the last tenth of a second, as on a machine nobody else is using
// (the load average would still count the spinning of a run just ended). Where others run, a
// spinning thread is preempted for whole time slices, while a sleeping one wakes ahead of them.
bool spinWhileWaiting() {
  const auto [idle0, all0] = machineJiffies();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto [idle1, all1] = machineJiffies();
  const double cores = static_cast<double>(std::thread::hardware_concurrency());
  const double idle = all1 > all0 ? cores * (idle1 - idle0) / (all1 - all0) : 0.0;
  return idle >= 0.8 * cores;
}

LoadResult runRelayLoad(RelayKind kind, int rooms, double seconds, const RelaySetup& setup) {
  LoadResult result;
  if (enet_initialize() != 0) return result;
  ServerGroup group;
  Shared s;
  s.kind = kind;
  for (int k = 0; k < setup.processes; ++k) {
    auto& server = group.servers.emplace_back(std::make_unique<ServerProcess>());
    if (!server->start(kind, setup, static_cast<std::size_t>(k))) return result;
    ENetAddress a{};
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = server->port;
    s.masters.push_back(a);
  }
  s.stopAt = nowUs() + 120'000'000;
  const std::vector<LoadThreadPlan> plans = planLoadThreads(rooms, setup.loadCores, setup.spin);
  std::vector<ThreadResult> results(plans.size());
  std::vector<std::thread> pool;
  for (std::size_t t = 0; t < plans.size(); ++t)
    pool.emplace_back(loadThread, std::ref(s), std::cref(plans[t]), std::ref(results[t]));
  // Everyone seated (or give up after a while), then half a second to settle, then the
  // measurement, then a moment for the last ticks to land.
  const std::int64_t deadline = nowUs() + 5'000'000 + static_cast<std::int64_t>(rooms) * 2'000;
  while (s.seated < rooms * 4 && nowUs() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool seated = s.seated >= rooms * 4;
  if (!seated) std::fprintf(stderr, "  only %d of %d load clients were seated\n", s.seated.load(), rooms * 4);
  s.measureFrom = nowUs() + 500'000;
  const bool alongside = seated && setup.alongside;
  s.measureTo = alongside ? INT64_MAX : s.measureFrom + static_cast<std::int64_t>(seconds * 1e6);
  s.stopAt = !seated ? nowUs() : alongside ? INT64_MAX : s.measureTo + 300'000;
  s.go = true;
  std::this_thread::sleep_until(Clock::time_point(std::chrono::microseconds(s.measureFrom.load())));
  const Spent before = cpuSpent(group);
  if (alongside) {
    std::this_thread::sleep_until(Clock::time_point(std::chrono::microseconds(s.measureFrom.load())));
    setup.alongside(group.servers.front()->port);
    s.measureTo = nowUs();
    s.stopAt = s.measureTo + 300'000;
  }
  if (!alongside) std::this_thread::sleep_until(Clock::time_point(std::chrono::microseconds(s.measureTo.load())));
  const Spent after = cpuSpent(group);
  const double measured = static_cast<double>(s.measureTo - s.measureFrom) / 1e6;
  result.loadCores = (after.load - before.load) / measured;
  result.serverCores = (after.servers - before.servers) / measured;
  for (auto& t : pool) t.join();
  if (!seated) return result;
  std::vector<std::uint32_t> all;
  for (const ThreadResult& r : results) {
    all.insert(all.end(), r.latencies.begin(), r.latencies.end());
    result.received += r.received;
    result.expected += 3 * r.sent;
  }
  if (all.empty()) return result;
  const std::size_t at = std::min(all.size() - 1, all.size() * 99 / 100);
  std::nth_element(all.begin(), all.begin() + static_cast<long>(at), all.end());
  result.p99Ms = all[at] / 1000.0;
  result.ran = true;
  return result;
}

double loadAverage() {
  double load = 0;
  return getloadavg(&load, 1) == 1 ? load : 0;
}

Capacity roomCapacity(RelayKind kind, const RelaySetup& given, double budgetSeconds, int firstRooms) {
  const std::int64_t until = nowUs() + static_cast<std::int64_t>(budgetSeconds * 1e6);
  RelaySetup setup = given;
  if (!setup.spin) setup.spin = spinWhileWaiting();
  Capacity found;
  // Other work on the machine only adds latency, so a count that fails narrowly is tried once more
  // while there is time: one stall of the machine would otherwise end the doubling. A clear miss
  // is not: its answer is known.
  auto holds = [&](int rooms) {
    for (int attempt = 0; attempt < 2 && nowUs() < until; ++attempt) {
      const LoadResult r = runRelayLoad(kind, rooms, 3.0, setup);
      std::fprintf(stderr, "  %s x%d, %s shard(s), %d rooms: p99 %.2f ms, %llu of %llu ticks; cores: load %.2f%s, "
                   "servers %.2f; load average %.1f\n",
                   kind == RelayKind::Rooms ? "room server" : "bare ENet forwarder", setup.processes,
                   setup.shards > 0 ? std::to_string(setup.shards).c_str() : "default", rooms, r.p99Ms,
                   static_cast<unsigned long long>(r.received), static_cast<unsigned long long>(r.expected),
                   r.loadCores, *setup.spin ? " (spinning)" : "", r.serverCores, loadAverage());
      if (r.lossless() && r.p99Ms <= 2.0) return found.atBest = r, found.loadAverage = loadAverage(), true;
      const bool narrow = r.ran && r.p99Ms <= 3.0 && r.received * 100 >= r.expected * 99;
      if (!narrow) break;
    }
    return false;
  };
  const CountFound c = largestHolding(firstRooms, kMaxRooms, 5, holds, [&] { return nowUs() >= until; });
  found.rooms = c.count;
  found.bounded = c.bounded;
  return found;
}

CountFound largestHolding(int first, int most, int minGap, const std::function<bool(int)>& holds,
                          const std::function<bool()>& outOfTime) {
  CountFound found;
  const auto spent = [&] { return outOfTime() && (found.bounded = true); };
  int bad = first;
  while (bad <= most && !spent() && holds(bad)) found.count = bad, bad *= 2;
  bad = std::min(bad, most + 1);
  while (bad - found.count > std::max(minGap, found.count / 10) && !spent()) {
    const int mid = (found.count + bad) / 2;
    if (holds(mid))
      found.count = mid;
    else
      bad = mid;
  }
  return found;
}

std::vector<int> cores(int first, int count) {
  const int n = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> out;
  for (int k = 0; k < count; ++k) out.push_back((first + k) % n);
  return out;
}

}  // namespace party::bench
