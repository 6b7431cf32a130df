/*
 * Spreads hosted rooms over a fixed set of threads, each stepping its own HostPool at the frame
 * rate, and works out how a process splits its cores. launch only queues a room with the least
 * loaded pool; that pool's thread then makes and steps the game. The totals add up atomic counters
 * one pool after another, so they are approximate while the threads run.
 */
#include "apps/wiring/HostThreads.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace party::wiring {

HostThreads::HostThreads(HostPoolOptions options, int threads) {
  // Set whatever the caller chose, since run paces the frames by real time.
  options.realClock = true;
  const int count = std::max(1, threads);
  for (int k = 0; k < count; ++k) {
    HostPoolOptions own = options;
    // Keeps the pools' seeds apart: from seed 1, three threads get 1, 7920 and 15839.
    own.seed = options.seed + static_cast<std::uint64_t>(k) * 7919;
    // Each pool numbers its hosts from 1, so the prefix keeps names distinct: host2-1 is the
    // second thread's first.
    if (count > 1) own.name = options.name + std::to_string(k + 1) + "-";
    workers_.push_back({std::make_unique<HostPool>(std::move(own)), {}});
  }
  for (Worker& w : workers_) w.thread = std::thread([this, &pool = *w.pool] { run(pool); });
}

HostThreads::~HostThreads() {
  stopping_ = true;
  for (Worker& w : workers_) w.thread.join();
  workers_.clear();  // the hosts leave here, on the owner's thread, their own being done
}

void HostThreads::launch(const rooms::HostCall& call) {
  // Two rooms made at once may pick the same thread: the balance is only approximate.
  const auto least = std::min_element(workers_.begin(), workers_.end(), [](const Worker& a, const Worker& b) {
    // A tie goes to the first thread. Queued rooms count too, so a burst of launches still spreads
    // out.
    return a.pool->load() < b.pool->load();
  });
  least->pool->launch(call);
}

std::vector<std::size_t> HostThreads::loads() const {
  std::vector<std::size_t> out;
  for (const Worker& w : workers_) out.push_back(w.pool->load());
  return out;
}

std::size_t HostThreads::running() const {
  std::size_t out = 0;
  for (const Worker& w : workers_) out += w.pool->running();
  return out;
}

double HostThreads::cpuSeconds() const {
  double out = 0;
  for (const Worker& w : workers_) out += w.pool->frameCpuSeconds();
  return out;
}

void HostThreads::run(HostPool& pool) {
  const auto frame =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kHostFrameSeconds));
  auto next = std::chrono::steady_clock::now();
  while (!stopping_) {
    pool.step();
    ++frames_;
    if (pool.lastFramesSeconds() > kHostFrameSeconds) ++late_;
    // Counted from the last deadline, not from now, so oversleeping does not add up: a step of 5
    // ms is followed by a sleep of about 11.7 ms.
    next += frame;
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now;  // behind: no burst of frames to catch up
    std::this_thread::sleep_until(next);
  }
}

HostingCores hostingCores(int shards, int hostThreads, int cores) {
  const int spare = cores - 1;  // the master's
  HostingCores c;
  // With 13 cores and no counts given, 12 are spare: 3 shards and 9 host threads. With 4 host
  // threads given, the shards get the other 8. On a single core both still come out as 1.
  c.shards = shards > 0 ? shards : std::max(1, hostThreads > 0 ? spare - hostThreads : spare / 4);
  c.hostThreads = hostThreads > 0 ? hostThreads : std::max(1, spare - c.shards);
  return c;
}

std::shared_ptr<HostThreads> realTimeHosts(std::filesystem::path dataDir, std::string accountsUrl,
                                           std::vector<int> levels, int threads) {
  std::random_device rd;
  HostPoolOptions o;
  o.dataDir = std::move(dataDir);
  o.accountsUrl = std::move(accountsUrl);
  // Two 32-bit draws, so both halves of the seed vary.
  o.seed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  o.levels = std::move(levels);
  return std::make_shared<HostThreads>(std::move(o), threads);
}

}  // namespace party::wiring
