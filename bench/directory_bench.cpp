// The room directory shared on Redis: what a random join costs through it, and what a second
// room-server process adds.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <stdlib.h>

#include <fmt/format.h>
#include <hiredis/hiredis.h>

#include "bench/Figure.h"
#include "bench/NetLoad.h"
#include "bench/RedisServer.h"
#include "server/rooms/MemoryDirectory.h"
#include "server/rooms/RedisDirectory.h"
#include "server/rooms/RedisScripts.h"
#include "server/rooms/SignedSeats.h"

namespace party {
namespace {

using Clock = std::chrono::steady_clock;

// Every master of the figures checks the others' seat tickets.
const std::string kSeatKey = rooms::seatKeyFrom("the bench's match key");

struct Spread {
  double medianUs = 0, p99Us = 0;
};

// Waits for the game-server side as a game server would, polling its results.
bool redeem(rooms::Directory& d, const std::string& ticket) {
  // Empty means no answer yet and false means refused. The callback writes to this local by
  // reference, which holds because the function returns only once it has been set.
  std::optional<bool> ok;
  d.redeem(ticket, 0, [&](rooms::Outcome<rooms::Ticket> r) { ok = r.value.has_value(); });
  while (!ok) {
    // The answer is picked up here, on the calling thread's own polling, so a join's time includes
    // these turns of the loop.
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
    // Both steps have to succeed: a refused placement has no ticket to redeem, and one failure
    // gives up the whole run.
    if (!c.value || !redeem(d, c.value->ticket.id)) return std::nullopt;
    d.update(name, 0, {}, 1);
  }
  std::vector<double> us;
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    const auto p = d.placeRandom(0, 10000);
    if (!p.value || !redeem(d, p.value->ticket.id)) return std::nullopt;
    // The sample is taken before the update below, so it covers placement and redemption but not
    // the leaving.
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    // Puts the room back to one player, the state the setup left it in, so a later join finds the
    // same conditions as the first.
    d.update(p.value->ticket.room, 0, {}, 1);
  }
  std::sort(us.begin(), us.end());
  // With 3000 samples the median is index 1500 and the p99 index 2970. At least one sample is
  // needed, as an empty list has no element to read.
  return Spread{us[us.size() / 2], us[std::min(us.size() - 1, us.size() * 99 / 100)]};
}

void net_directory_join_us(benchmark::State& state) {
  bench::RedisServer redis;
  if (const std::string error = redis.start(); !error.empty()) return state.SkipWithError(error.c_str());
  std::optional<Spread> shared, local;
  for (auto _ : state) {
    rooms::RedisDirectoryOptions o;
    o.address = rooms::parseRedisUrl(redis.url()).value();
    o.seatKey = kSeatKey;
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

struct JoinLoad {
  long joins = 0;
  double seconds = 0;
  bool refused = false;
};

// Random joins from several masters at once on one Redis, each joiner leaving again. The masters'
// threads and their workers keep to cores of their own, away from Redis's.
JoinLoad joinLoad(const rooms::RedisAddress& address, int masterCount, std::chrono::milliseconds run) {
  cpu_set_t everywhere;
  sched_getaffinity(0, sizeof everywhere, &everywhere);
  pinProcess(0, bench::cores(1, masterCount));
  std::vector<std::unique_ptr<rooms::RedisDirectory>> masters;
  for (int m = 0; m < masterCount; ++m) {
    rooms::RedisDirectoryOptions o;
    o.address = address;
    o.seed = static_cast<std::uint64_t>(m + 1);
    o.seatKey = kSeatKey;
    masters.push_back(std::make_unique<rooms::RedisDirectory>(o));
  }
  std::vector<std::thread> threads;
  std::vector<long> made(static_cast<std::size_t>(masterCount), 0);
  std::atomic<bool> refused = false;
  const auto start = Clock::now();
  for (int m = 0; m < masterCount; ++m)
    threads.emplace_back([&, m] {
      rooms::Directory& d = *masters[static_cast<std::size_t>(m)];
      d.addShard("127.0.0.1:1");  // one game-server address for all: each redeems what it placed
      for (int r = 0; r < 50; ++r) {
        const std::string name = "Bench" + std::to_string(m) + "_" + std::to_string(r);
        const auto c = d.placeCreate(name, {}, 0, 10000);
        if (!c.value || !redeem(d, c.value->ticket.id)) return void(refused = true);
        d.update(name, 0, {}, 1);
      }
      while (Clock::now() - start < run) {
        const auto p = d.placeRandom(0, 10000);
        if (!p.value) return void(refused = true);
        if (!redeem(d, p.value->ticket.id)) return void(refused = true);
        d.update(p.value->ticket.room, 0, {}, 1);
        ++made[static_cast<std::size_t>(m)];
      }
    });
  for (auto& t : threads) t.join();
  sched_setaffinity(0, sizeof everywhere, &everywhere);
  JoinLoad out;
  out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  masters.clear();  // their queued publications are through
  for (long n : made) out.joins += n;
  out.refused = refused;
  return out;
}

redisReply* command(redisContext* c, const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (const std::string& a : args) argv.push_back(a.c_str()), lengths.push_back(a.size());
  return static_cast<redisReply*>(redisCommandArgv(c, static_cast<int>(args.size()), argv.data(), lengths.data()));
}

// Each script's microseconds a call, by Redis's own slow log set to keep every call: run apart
// from the measured load, since keeping the log costs Redis time too.
std::string scriptTimes(const rooms::RedisAddress& a, int masterCount) {
  const std::pair<const char*, const std::string*> scripts[] = {
      {"placeRandom", &rooms::scripts::placeRandom}, {"placeCreate", &rooms::scripts::placeCreate},
      {"update", &rooms::scripts::update},           {"beat", &rooms::scripts::beat},
      {"late", &rooms::scripts::late},               {"retire", &rooms::scripts::retire}};
  redisContext* c = redisConnect(a.host.c_str(), a.port);
  if (!c || c->err) return "unreachable";
  std::map<std::string, std::string> names;  // digest -> script
  for (const auto& [name, text] : scripts)
    if (redisReply* r = command(c, {"SCRIPT", "LOAD", *text})) {
      if (r->type == REDIS_REPLY_STRING) names[std::string(r->str, r->len)] = name;
      freeReplyObject(r);
    }
  for (const auto& args : std::vector<std::vector<std::string>>{{"CONFIG", "SET", "slowlog-log-slower-than", "0"},
                                                                {"CONFIG", "SET", "slowlog-max-len", "1000000"},
                                                                {"SLOWLOG", "RESET"}})
    freeReplyObject(command(c, args));
  joinLoad(a, masterCount, std::chrono::milliseconds(500));
  std::map<std::string, std::pair<double, long>> spent;  // script -> microseconds, calls
  if (redisReply* r = command(c, {"SLOWLOG", "GET", "-1"})) {
    for (std::size_t i = 0; r->type == REDIS_REPLY_ARRAY && i < r->elements; ++i) {
      const redisReply* e = r->element[i];
      if (e->elements < 4 || e->element[3]->elements < 2) continue;
      const auto name = names.find(std::string(e->element[3]->element[1]->str, e->element[3]->element[1]->len));
      if (name == names.end()) continue;
      spent[name->second].first += double(e->element[2]->integer);
      ++spent[name->second].second;
    }
    freeReplyObject(r);
  }
  freeReplyObject(command(c, {"CONFIG", "SET", "slowlog-log-slower-than", "10000"}));
  redisFree(c);
  std::string out;
  for (const auto& [name, s] : spent)
    out += fmt::format("{}{} {:.1f} us a call ({} calls)", out.empty() ? "" : ", ", name, s.first / double(s.second),
                       s.second);
  return out;
}

// Joins a second, and the Redis time each cost (its placement and the room's publication). Redis
// has a core of its own, away from the masters', so the figure is Redis's and not the scheduler's.
void net_directory_joins_per_second(benchmark::State& state) {
  bench::RedisServer redis;
  if (const std::string error = redis.start(); !error.empty()) return state.SkipWithError(error.c_str());
  pinProcess(redis.pid(), bench::cores(0, 1));
  const rooms::RedisAddress address = rooms::parseRedisUrl(redis.url()).value();
  constexpr int kMasters = 8;
  double perSecond = 0, redisUs = 0, calls = 0, cpuUs = 0;
  std::string perScript;
  for (auto _ : state) {
    const ScriptStats before = scriptStats(address);
    const JoinLoad load = joinLoad(address, kMasters, std::chrono::seconds(3));
    if (load.refused) return state.SkipWithError("a join was refused");
    const ScriptStats after = scriptStats(address);
    const double joins = double(std::max(load.joins, 1L));
    perSecond = double(load.joins) / load.seconds;
    redisUs = (after.usec - before.usec) / joins;
    calls = (after.calls - before.calls) / joins;
    cpuUs = (after.cpuSeconds - before.cpuSeconds) * 1e6 / joins;
    perScript = scriptTimes(address, kMasters);
  }
  double load = 0;
  if (getloadavg(&load, 1) != 1) load = 0;
  std::printf("net.directory_joins_per_second: %.0f joins a second from %d masters; a join (and the leave the load "
              "makes) costs %.2f script calls, %.1f us of script time (INFO commandstats) and %.1f us of Redis's "
              "main thread with its reading and answering (INFO cpu), so one Redis tops out near %.0f a second "
              "(load average %.1f); by script (SLOWLOG): %s\n",
              perSecond, kMasters, calls, redisUs, cpuUs, cpuUs > 0 ? 1e6 / cpuUs : 0.0, load, perScript.c_str());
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
