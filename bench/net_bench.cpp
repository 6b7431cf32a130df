// Figures of the room service: tick sizes, a client's bandwidth in a room of four, and the room
// server's capacity and relay latency under load (net_load.cpp).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/Figure.h"
#include "bench/NetLoad.h"
#include "bench/RealMatch.h"
#include "platform/app/App.h"
#include "platform/net/NetClient.h"
#include "platform/net/wire/TickCodec.h"
#include "server/rooms/RoomService.h"

namespace party {
namespace {

using wire::Value;

// The match stream in play: 7 floats, 19 small int32s and 4 bools, in the controller's order.
std::vector<Value> matchTick(float t) {
  // Only t changes the list, and only its floats, so writer and reader build identical values from
  // the same time.
  std::vector<Value> v{Value::ofFloat(7.0f - t), Value::ofInt(4), Value::ofFloat(45.0f - t)};
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofInt(k * 3 - 2));
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofInt(140 - 40 * k));
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofFloat(140.0f - 40 * k));
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofInt(80 - 20 * k));
  for (int lv : {4, 7, -1}) v.push_back(Value::ofInt(lv));
  for (int k = 0; k < 4; ++k) v.push_back(Value::ofBool(k == 1));
  for (int x : {2, 1}) v.push_back(Value::ofInt(x));
  v.push_back(Value::ofFloat(t * 0.5f));
  v.push_back(Value::ofInt(3));
  return v;
}

std::vector<Value> avatarTick(float t, int seat) {
  const float x = 3.0f * std::sin(t + seat), z = 3.0f * std::cos(t + seat);
  // A quaternion holds half the angle: this one, with w first, turns by t + seat about the y axis.
  // The third value is the derivative of the position, so the three describe one consistent
  // motion, and each seat runs one radian ahead of the one before.
  const float half = 0.5f * (t + seat);
  return {Value::ofVec3({x, 1.05f, z}), Value::ofQuat({std::cos(half), 0, std::sin(half), 0}),
          Value::ofVec3({3.0f * std::cos(t + seat), 0, -3.0f * std::sin(t + seat)})};
}

// Encodes one view's entry into an empty buffer and counts it, so the size leaves out whatever a
// packet puts around its entries.
std::size_t entryBytes(std::uint32_t viewId, const std::vector<Value>& values) {
  wire::Bytes out;
  wire::Writer w(out);
  wire::writeEntry(w, viewId, values);
  return out.size();
}

void net_match_tick_bytes(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bytes = entryBytes(1, matchTick(1.5f)));
  bench::setFigure(state, double(bytes), "bytes", "at most 72");
}
BENCHMARK(net_match_tick_bytes)->Name("net.match_tick_bytes")->Iterations(1);

void net_avatar_tick_bytes(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bytes = entryBytes(4001, avatarTick(1.5f, 3)));
  bench::setFigure(state, double(bytes), "bytes", "at most 48");
}
BENCHMARK(net_avatar_tick_bytes)->Name("net.avatar_tick_bytes")->Iterations(1);

// Writes a moving avatar, or on the match controller the match stream, as a function of the send
// time; a reader recomputes what was written from the same time and counts every difference.
struct Mover : Component, StreamObserver {
  bool match = false;
  // Both counters belong to the LoopbackRoom and are shared by its movers. They have to be set
  // before the first tick, because they are used without a check.
  int* altered = nullptr;
  int* readTicks = nullptr;
  std::vector<Value> expected(const TickInfo& info) {
    // The time of sending, carried with the tick, is what lets a reader rebuild the writer's
    // values; its own clock would give different ones.
    const auto t = static_cast<float>(info.sentServerTime);
    return match ? matchTick(t) : avatarTick(t, static_cast<int>(info.sender));
  }
  void OnStreamTick(StateStream& s, const TickInfo& info) override {
    // Counts ticks, not values, so that a run in which nothing arrived can be told from one in
    // which all was equal.
    if (s.isReading()) ++*readTicks;
    // The expected list also sets the order and type of the calls, so both sides go through the
    // stream in step.
    for (const Value& v : expected(info)) {
      if (s.isWriting()) {
        if (v.type == wire::ValueType::Float)
          s.writeFloat(v.f[0]);
        else if (v.type == wire::ValueType::Int)
          s.writeInt(v.i);
        else if (v.type == wire::ValueType::Bool)
          s.writeBool(v.b);
        else if (v.type == wire::ValueType::Vec3)
          s.writeVec3(Vec3(v.f[0], v.f[1], v.f[2]));
        else
          s.writeQuat(Quat(v.f[0], v.f[1], v.f[2], v.f[3]));
        continue;
      }
      // Starts as a copy to have the right type, and only the payload is read over it. A failed
      // read could therefore leave it equal to v, which is why ok is tested as well.
      Value got = v;
      bool ok = false;
      if (v.type == wire::ValueType::Float)
        ok = s.readFloat(got.f[0]);
      else if (v.type == wire::ValueType::Int)
        ok = s.readInt(got.i);
      else if (v.type == wire::ValueType::Bool)
        ok = s.readBool(got.b);
      else if (v.type == wire::ValueType::Vec3) {
        Vec3 x;
        ok = s.readVec3(x);
        got = Value::ofVec3({x.x, x.y, x.z});
      } else {
        Quat q;
        ok = s.readQuat(q);
        got = Value::ofQuat({q.w, q.x, q.y, q.z});
      }
      // The comparison is exact, with no tolerance, so rounding on the way would count as altered.
      if (!ok || !(got == v)) ++*altered;
    }
  }
};

// Four clients in one room over UDP on loopback, paced by the wall clock at 60 frames a second.
class LoopbackRoom {
 public:
  explicit LoopbackRoom(std::uint16_t port) {
    for (int k = 0; k < 4; ++k) {
      AppOptions o;
      o.name = "bench" + std::to_string(k);
      o.printLog = false;
      o.dataDir = std::filesystem::temp_directory_path() / ("party-bench-net-" + std::to_string(k));
      apps_.push_back(std::make_unique<App>(o));
      App& app = *apps_.back();
      NetClientOptions n;
      n.server = "127.0.0.1:" + std::to_string(port);
      nets_.push_back(&app.add<NetClient>(app, n));
      // The template keeps this pointer and hands out addresses of the counters, so the room must
      // stay where it was built.
      app.scene().addTemplate("Avatar", [this](SceneObject& root) {
        Mover& m = root.add<Mover>();
        m.altered = &altered;
        m.readTicks = &readTicks;
      });
      SceneObject& manager = app.scene().create("Manager2");
      // Each client gives its manager the same scene id, which makes the four copies one networked
      // view.
      manager.add<NetworkView>().setSceneId(1);
      Mover& m = manager.add<Mover>();
      m.match = true;
      m.altered = &altered;
      m.readTicks = &readTicks;
    }
  }
  void frame() {
    for (auto& a : apps_) a->frame();
    // The deadline moves by a fixed step and not from the present moment, so a slow frame is made
    // up by shorter sleeps and the average rate stays at 60.
    next_ += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next_);
  }
  bool until(const std::function<bool()>& cond, int frames = 600) {
    // 600 frames are about ten seconds. The condition is asked once more at the end, so success on
    // the last frame still counts.
    for (int i = 0; i < frames && !cond(); ++i) frame();
    return cond();
  }
  bool fill() {
    for (std::size_t k = 0; k < 4; ++k) {
      NetClient& n = *nets_[k];
      (void)n.connect();
      if (!until([&] { return n.isConnectedAndReady(); })) return false;
      // The clients enter one at a time: the first has to be in its room before the others ask for
      // a random one, or there might be none to join.
      if (k == 0)
        (void)n.createRoom("Bench", RoomOptions{});
      else
        (void)n.joinRandomRoom();
      if (!until([&] { return n.inRoom(); })) return false;
      n.spawn("Avatar", Vec3(0), Quat(1, 0, 0, 0));
    }
    // Entering is not enough; the last client also has to see all four players before anything is
    // measured.
    return until([&] { return nets_[3]->playerCount() == 4; });
  }
  LinkTraffic traffic() const {
    LinkTraffic t;
    // Adds up all four clients, so a caller has to divide by four for the load of one.
    for (const NetClient* n : nets_) t += n->traffic();
    return t;
  }

  // Declared before the apps and so destroyed after them, which keeps the movers' pointers good
  // while the apps shut down.
  int altered = 0;  // values read that differ from what was written
  int readTicks = 0;

 private:
  std::vector<std::unique_ptr<App>> apps_;
  // Not owning: each points to the service inside the app at the same index.
  std::vector<NetClient*> nets_;
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

void net_client_kbps(benchmark::State& state) {
  double kbps = 0;
  for (auto _ : state) {
    rooms::RoomService service;
    rooms::RoomServiceOptions o;
    // Port 0 leaves the choice to the system, so the real port can be asked for only after start.
    o.port = 0;
    if (const Status started = service.start(o); !started) return state.SkipWithError(started.error().c_str());
    LoopbackRoom room(service.port());
    if (!room.fill()) return state.SkipWithError("the room of four did not fill");
    // One second of play goes by first, so the traffic of connecting and joining stays out of the
    // difference taken below.
    for (int i = 0; i < 60; ++i) room.frame();
    const LinkTraffic before = room.traffic();
    constexpr int kSeconds = 5;
    for (int i = 0; i < 60 * kSeconds; ++i) room.frame();
    const LinkTraffic after = room.traffic();
    // 20 bytes of IPv4 header and 8 of UDP for each datagram, which the byte counts are topped up
    // with.
    constexpr double kUdpIpHeader = 28;
    const double bytes = double(after.bytesSent - before.bytesSent + after.bytesReceived - before.bytesReceived) +
                         kUdpIpHeader * double(after.datagramsSent - before.datagramsSent + after.datagramsReceived -
                                               before.datagramsReceived);
    // Bytes to kilobits, then per second and per client: 120000 bytes in the five seconds would be
    // 960 kilobits, 192 a second and 48 for each client.
    kbps = bytes * 8 / 1000 / kSeconds / 4;
    // The counters run from the room's creation, so a wrong value before the measured stretch also
    // spoils the figure.
    if (room.altered != 0 || room.readTicks == 0) return state.SkipWithError("values arrived altered, or none");
  }
  bench::setFigure(state, kbps, "kbps", "at most 48, lossless");
}
BENCHMARK(net_client_kbps)->Name("net.client_kbps")->Iterations(1)->Unit(benchmark::kMillisecond);

std::string capacityText(const bench::Capacity& c) {
  char cores[160];
  std::snprintf(cores, sizeof cores, " (cores used: load %.2f, servers %.2f; load average %.1f)", c.atBest.loadCores,
                c.atBest.serverCores, c.loadAverage);
  return std::to_string(c.rooms) + " rooms" + (c.rooms > 0 ? cores : "") +
         (c.bounded ? " (the search ran out of time)" : "");
}

// The load's threads run on cores of their own, two fifths of the machine (a simulated player
// costs the load about what it costs the servers), and the servers on the rest: on one set they
// would time each other's turns for a core.
struct CoreSplit {
  std::vector<int> load, servers;
};
CoreSplit splitCores() {
  const int n = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  const int load = std::max(1, n * 2 / 5);
  return {bench::cores(n - load, load), bench::cores(0, n - load)};
}

// The relays with one thread that relays: the room server with one game server, against a bare
// forwarder that sends what each batch of events brings in one flush, as a fair one would; the
// first gives what one game server holds, to scale the whole process by.
struct OneThread {
  bench::Capacity raw, ours;
};
std::optional<int> oneShardRooms;  // once measured

std::optional<OneThread> oneThread(std::string& error) {
  const CoreSplit split = splitCores();
  bench::RelaySetup setup;
  setup.loadCores = split.load;
  setup.cores = {{split.servers[0], split.servers[1 % split.servers.size()]}};  // the master and its game server
  OneThread r{bench::roomCapacity(bench::RelayKind::BareEnet, setup, 25, 50),
              bench::roomCapacity(bench::RelayKind::Rooms, setup, 25, 50)};
  std::printf("net.rooms_vs_raw: room server %s, bare ENet forwarder %s\n", capacityText(r.ours).c_str(),
              capacityText(r.raw).c_str());
  if (r.raw.rooms == 0) return error = "the bare forwarder held no load: no baseline", std::nullopt;
  oneShardRooms = r.ours.rooms;
  return r;
}

const bool kOneThreadFigures = [] {
  const bench::SharedMeasurement<OneThread> one(oneThread);
  one.figure("net.rooms_vs_raw", [](benchmark::State& s, const OneThread& r) {
    bench::setFigure(s, double(r.ours.rooms) / r.raw.rooms, "x",
                     "at least 2; one relaying thread each, p99 at most 2 ms with nothing lost");
  });
  one.figure("net.rooms_per_shard", [](benchmark::State& s, const OneThread& r) {
    bench::setFigure(s, r.ours.rooms, "rooms", "one game server and its master on two cores; p99 at most 2 ms, nothing lost");
  });
  return true;
}();

// One process with a game server per core it may run on, leaving the master its own, beside the
// load on cores of its own.
void net_rooms_per_process(benchmark::State& state) {
  bench::Capacity c;
  const CoreSplit split = splitCores();
  const int shards = std::max(1, static_cast<int>(split.servers.size()) - 1);
  for (auto _ : state) {
    bench::RelaySetup setup;
    setup.shards = 0;
    setup.cores = {split.servers};
    setup.loadCores = split.load;
    c = bench::roomCapacity(bench::RelayKind::Rooms, setup, 50, 400);
    std::printf("net.rooms_per_process: %s with %d game servers on %zu cores, the load on %zu\n",
                capacityText(c).c_str(), shards, split.servers.size(), split.load.size());
    if (oneShardRooms && *oneShardRooms > 0)
      std::printf("net.rooms_per_process: %.0f rooms per game server, %.2f of what one game server alone holds\n",
                  double(c.rooms) / shards, double(c.rooms) / shards / *oneShardRooms);
  }
  bench::setFigure(state, c.rooms, "rooms", "at least 4000 of four at 20 Hz; p99 at most 2 ms with nothing lost");
}
BENCHMARK(net_rooms_per_process)->Name("net.rooms_per_process")->Iterations(1)->Unit(benchmark::kMillisecond);

// Takes its list by value because nth_element reorders it. 500 samples give index 495, and an
// empty list gives 0.
double p99(std::vector<double> v) {
  if (v.empty()) return 0;
  const std::size_t at = std::min(v.size() - 1, v.size() * 99 / 100);
  std::nth_element(v.begin(), v.begin() + static_cast<long>(at), v.end());
  return v[at];
}

constexpr double kMostLostPercent = 0.1;

double lostPercent(const bench::LoadResult& r) {
  return r.expected == 0 ? 100.0 : 100.0 * double(r.expected - std::min(r.received, r.expected)) / double(r.expected);
}

// The load of 500 rooms, and on top of it one real match of four autoplaying clients, which must
// finish and agree; the load's relay latency is measured over the whole match.
class LoadedMatch {
 public:
  struct Run {
    bench::LoadResult load;
    bench::RealMatchResult match;
  };
  static constexpr int kRooms = 500;

  const Run& run() {
    if (!run_) {
      Run r;
      bench::RelaySetup setup;
      // Nothing here is pinned: spinning load threads would take the cores the real match's
      // four games and the server share with them.
      setup.spin = false;
      setup.alongside = [&r](std::uint16_t port) { r.match = bench::playRealMatch(port); };
      r.load = bench::runRelayLoad(bench::RelayKind::Rooms, kRooms, 5.0, setup);
      std::printf("net.relay_p99_ms: %d rooms, %llu of %llu ticks arrived; the real match %s, %d of 4 agree, "
                  "%zu of its ticks timed over %.0f s\n",
                  kRooms, static_cast<unsigned long long>(r.load.received),
                  static_cast<unsigned long long>(r.load.expected), r.match.finished ? "finished" : "did not finish",
                  r.match.agreeing, r.match.tickMs.size(), r.match.simulatedSeconds);
      run_ = std::move(r);
    }
    return *run_;
  }

 private:
  std::optional<Run> run_;
};

template <class Fn>
void loadedFigure(const char* name, std::shared_ptr<LoadedMatch> lab, Fn fn) {
  // The lambda holds its own copy of the shared pointer, which keeps the result alive after the
  // registering code has returned.
  benchmark::RegisterBenchmark(name, [lab, fn](benchmark::State& state) {
    for (auto _ : state) {
      const LoadedMatch::Run& r = lab->run();
      if (!r.load.ran) return state.SkipWithError("the load did not run");
      // A figure is given only when all four clients agree on the result; latency from a broken
      // match is not reported.
      if (!r.match.finished || r.match.agreeing != 4) return state.SkipWithError("the real match did not finish agreed");
      fn(state, r);
    }
  })->Iterations(1)->Unit(benchmark::kMillisecond);
}

const bool registered = [] {
  auto lab = std::make_shared<LoadedMatch>();
  loadedFigure("net.relay_p99_ms", lab, [](benchmark::State& s, const LoadedMatch::Run& r) {
    // A latency over the ticks that arrived says nothing when many did not.
    if (lostPercent(r.load) > kMostLostPercent) return s.SkipWithError("more than 0.1 % of the ticks were lost");
    bench::setFigure(s, r.load.p99Ms, "ms", "at most 2; 500 rooms and a real match on top, 0.1 % lost at most");
  });
  loadedFigure("net.relay_lost_percent", lab, [](benchmark::State& s, const LoadedMatch::Run& r) {
    bench::setFigure(s, lostPercent(r.load), "%", "at most 0.1; of the ticks the relay p99 is measured over");
  });
  loadedFigure("net.relay_match_tick_p99_ms", lab, [](benchmark::State& s, const LoadedMatch::Run& r) {
    bench::setFigure(s, p99(r.match.tickMs), "ms", "within the relay's 2; the real match's ticks, socket to socket");
  });
  return true;
}();

}  // namespace
}  // namespace party
