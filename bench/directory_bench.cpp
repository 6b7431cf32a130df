// The room directory shared on Redis: what a random join costs through it, and what a second
// room-server process adds.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <stdlib.h>

#include <hiredis/hiredis.h>

#include "bench/Figure.h"
#include "bench/NetLoad.h"
#include "bench/RedisServer.h"
#include "server/rooms/MemoryDirectory.h"
#include "server/rooms/RedisDirectory.h"

namespace party {
namespace {

using Clock = std::chrono::steady_clock;

struct Spread {
  double medianUs = 0, p99Us = 0;
};

// Waits for the game-server side as a game server would, polling its results.
bool redeem(rooms::Directory& d, const std::string& ticket) {
  std::optional<bool> ok;
  d.redeem(ticket, 0, [&](rooms::Outcome<rooms::Ticket> r) { ok = r.value.has_value(); });
  while (!ok) {
    d.deliver(0);
    std::this_thread::yield();
  }
  return *ok;
}

// Random joins (the master's placement and the game server's redemption) among rooms of one
// player each; each joiner leaves again, so the seats never run out.
std::optional<Spread> joins(rooms::Directory& d, int count) {
  d.addShard("127.0.0.1:1");
  constexpr int kRooms = 200;
  for (int r = 0; r < kRooms; ++r) {
    const std::string name = "Bench" + std::to_string(r);
    const auto c = d.placeCreate(name, {}, 0, 10000);
    if (!c.value || !redeem(d, c.value->ticket.id)) return std::nullopt;
    d.update(name, 0, {}, 1);
  }
  std::vector<double> us;
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    const auto p = d.placeRandom(0, 10000);
    if (!p.value || !redeem(d, p.value->ticket.id)) return std::nullopt;
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    d.update(p.value->ticket.room, 0, {}, 1);
  }
  std::sort(us.begin(), us.end());
  return Spread{us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

void net_directory_join_us(benchmark::State& state) {
  bench::RedisServer redis;
  if (const std::string error = redis.start(); !error.empty()) return state.SkipWithError(error.c_str());
  std::optional<Spread> shared, local;
  for (auto _ : state) {
    rooms::RedisDirectoryOptions o;
    o.address = rooms::parseRedisUrl(redis.url()).value();
    rooms::RedisDirectory onRedis(o);
    rooms::MemoryDirectory inMemory(1);
    shared = joins(onRedis, 3000);
    local = joins(inMemory, 3000);
  }
  if (!shared || !local) return state.SkipWithError("a join was refused");
  std::printf(
      "net.directory_join_us: through Redis median %.1f us, p99 %.1f us; in memory median %.1f us, p99 %.1f us\n",
      shared->medianUs, shared->p99Us, local->medianUs, local->p99Us);
  bench::setFigure(state, shared->medianUs, "us", "median through Redis on loopback; p99 and in-memory printed above");
}
BENCHMARK(net_directory_join_us)->Name("net.directory_join_us")->Iterations(1)->Unit(benchmark::kMillisecond);

// Redis's own account, from INFO: its scripts' calls and microseconds (commandstats), and the CPU
// seconds of its main thread, reading and answering included (cpu).
struct ScriptStats {
  double calls = 0, usec = 0, cpuSeconds = 0;
};
ScriptStats scriptStats(const rooms::RedisAddress& a) {
  ScriptStats out;
  redisContext* c = redisConnect(a.host.c_str(), a.port);
  if (c && !c->err)
    if (auto* r = static_cast<redisReply*>(redisCommand(c, "INFO everything"))) {
      const std::string text = r->type == REDIS_REPLY_STRING ? std::string(r->str, r->len) : "";
      const auto field = [&](std::size_t at, const std::string& name) {
        const auto f = text.find(name, at);
        return f == std::string::npos ? 0.0 : std::stod(text.substr(f + name.size()));
      };
      if (const auto at = text.find("cmdstat_evalsha:"); at != std::string::npos)
        out = {field(at, "calls="), field(at, "usec="), 0};
      out.cpuSeconds = field(0, "used_cpu_sys_main_thread:") + field(0, "used_cpu_user_main_thread:");
      freeReplyObject(r);
    }
  if (c) redisFree(c);
  return out;
}

void pinProcess(pid_t pid, const std::vector<int>& cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (const int c : cores) CPU_SET(c, &set);
  sched_setaffinity(pid, sizeof set, &set);
}

// Random joins from several masters at once on one Redis, each joiner leaving again: joins a
// second, and the Redis time each cost (its placement and the room's publication). Redis has a
// core of its own, away from the masters', so the figure is Redis's and not the scheduler's.
void net_directory_joins_per_second(benchmark::State& state) {
  bench::RedisServer redis;
  if (const std::string error = redis.start(); !error.empty()) return state.SkipWithError(error.c_str());
  pinProcess(redis.pid(), bench::cores(0, 1));
  const rooms::RedisAddress address = rooms::parseRedisUrl(redis.url()).value();
  constexpr int kMasters = 8;
  constexpr auto kRun = std::chrono::seconds(3);
  double perSecond = 0, redisUs = 0, calls = 0, cpuUs = 0;
  std::atomic<bool> refused = false;
  for (auto _ : state) {
    // The masters' threads and their workers, made from here, keep to cores of their own.
    cpu_set_t everywhere;
    sched_getaffinity(0, sizeof everywhere, &everywhere);
    pinProcess(0, bench::cores(1, kMasters));
    std::vector<std::unique_ptr<rooms::RedisDirectory>> masters;
    for (int m = 0; m < kMasters; ++m) {
      rooms::RedisDirectoryOptions o;
      o.address = address;
      o.seed = static_cast<std::uint64_t>(m + 1);
      masters.push_back(std::make_unique<rooms::RedisDirectory>(o));
    }
    std::vector<std::thread> threads;
    std::vector<long> made(kMasters, 0);
    const ScriptStats before = scriptStats(address);
    const auto start = Clock::now();
    for (int m = 0; m < kMasters; ++m)
      threads.emplace_back([&, m] {
        rooms::Directory& d = *masters[static_cast<std::size_t>(m)];
        d.addShard("127.0.0.1:1");  // one game-server address for all: each redeems what it placed
        for (int r = 0; r < 50; ++r) {
          const std::string name = "Bench" + std::to_string(m) + "_" + std::to_string(r);
          const auto c = d.placeCreate(name, {}, 0, 10000);
          if (!c.value || !redeem(d, c.value->ticket.id)) return void(refused = true);
          d.update(name, 0, {}, 1);
        }
        while (Clock::now() - start < kRun) {
          const auto p = d.placeRandom(0, 10000);
          if (!p.value) return void(refused = true);
          if (!redeem(d, p.value->ticket.id)) return void(refused = true);
          d.update(p.value->ticket.room, 0, {}, 1);
          ++made[static_cast<std::size_t>(m)];
        }
      });
    for (auto& t : threads) t.join();
    sched_setaffinity(0, sizeof everywhere, &everywhere);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    masters.clear();  // their queued publications are through
    long joins = 0;
    for (long n : made) joins += n;
    perSecond = double(joins) / seconds;
    const ScriptStats after = scriptStats(address);
    redisUs = (after.usec - before.usec) / double(std::max(joins, 1L));
    calls = (after.calls - before.calls) / double(std::max(joins, 1L));
    cpuUs = (after.cpuSeconds - before.cpuSeconds) * 1e6 / double(std::max(joins, 1L));
  }
  if (refused) return state.SkipWithError("a join was refused");
  double load = 0;
  if (getloadavg(&load, 1) != 1) load = 0;
  std::printf("net.directory_joins_per_second: %.0f joins a second from %d masters; a join (and the leave the load "
              "makes) costs %.2f script calls, %.1f us of script time (INFO commandstats) and %.1f us of Redis's "
              "main thread with its reading and answering (INFO cpu), so one Redis tops out near %.0f a second "
              "(load average %.1f)\n",
              perSecond, kMasters, calls, redisUs, cpuUs, cpuUs > 0 ? 1e6 / cpuUs : 0.0, load);
  bench::setFigure(state, perSecond, "joins/s", "at least 20000, at most 40 us of Redis time a join");
}
BENCHMARK(net_directory_joins_per_second)
    ->Name("net.directory_joins_per_second")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Two processes on one Redis, each pinned to its own half of the cores with a game server per
// core of it, against one process alone on one half; the load's threads have cores of their own,
// or the second process would share them with the load and time the load's waits.
constexpr int kLoadCores = 3;

void net_rooms_two_processes(benchmark::State& state) {
  bench::RedisServer redis;
  if (const std::string error = redis.start(); !error.empty()) return state.SkipWithError(error.c_str());
  double ratio = 0;
  for (auto _ : state) {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    const int half = std::max(2, (cores - kLoadCores) / 2);
    bench::RelaySetup alone;
    alone.shards = half - 1;
    alone.cores = {bench::cores(0, half)};
    alone.loadCores = bench::cores(2 * half, kLoadCores);
    bench::RelaySetup pair = alone;
    pair.processes = 2;
    pair.directory = redis.url();
    pair.cores.push_back(bench::cores(half, half));
    const bench::Capacity one = bench::roomCapacity(bench::RelayKind::Rooms, alone, 45, 100);
    const bench::Capacity two = bench::roomCapacity(bench::RelayKind::Rooms, pair, 45, 100);
    std::printf("net.rooms_two_processes: two processes on one Redis, %d cores each, %d rooms%s; one process %d "
                "rooms%s\n",
                half, two.rooms, two.bounded ? " (search out of time)" : "", one.rooms,
                one.bounded ? " (search out of time)" : "");
    if (one.rooms == 0) return state.SkipWithError("one process held no load: no baseline");
    ratio = double(two.rooms) / one.rooms;
  }
  bench::setFigure(state, ratio, "x", "at least 1.8");
}
BENCHMARK(net_rooms_two_processes)->Name("net.rooms_two_processes")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace party
