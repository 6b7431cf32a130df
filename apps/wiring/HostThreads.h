#pragma once
// The hosts of a room server over UDP, in real time: a few threads, each stepping a pool of its
// own at the game's frame rate. A room's host stays on the thread that made it, since a client
// is not thread-safe; the game servers' threads only hand rooms out.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "apps/wiring/HostPool.h"

namespace party::wiring {

class HostThreads final : public rooms::HostLauncher {
 public:
  HostThreads(HostPoolOptions options, int threads);
  ~HostThreads() override;
  HostThreads(const HostThreads&) = delete;
  HostThreads& operator=(const HostThreads&) = delete;

  // To the thread with the fewest hosts; from any game-server thread.
  void launch(const rooms::HostCall& call) override;
  int threads() const { return static_cast<int>(workers_.size()); }
  // The hosts each thread has, made or asked for.
  std::vector<std::size_t> loads() const;
  // The hosts made and not yet ended, on every thread.
  std::size_t running() const;
  // Frames stepped so far, and those whose hosts took longer than a frame: a thread that carries
  // its hosts has few of those.
  struct Pace {
    std::uint64_t frames = 0, late = 0;
  };
  Pace pace() const { return {frames_, late_}; }
  // The CPU time of every host's frames so far.
  double cpuSeconds() const;

 private:
  struct Worker {
    std::unique_ptr<HostPool> pool;  // stepped by thread alone
    std::thread thread;
  };
  void run(HostPool& pool);

  std::vector<Worker> workers_;  // fixed once made, so launch reads it without a lock
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> frames_{0}, late_{0};
};

// How a hosting process shares the cores it may run on: the master keeps one, and since hosting a
// match costs about three times what relaying it does, the game servers get a quarter of the rest
// and the hosts' threads the others. A count given (above 0) is kept; each is at least one.
struct HostingCores {
  int shards = 1;
  int hostThreads = 1;
};
HostingCores hostingCores(int shards, int hostThreads, int cores);

// Hosts seeded afresh (one run draws levels unlike another's), each match's signed result going
// to the accounts server at accountsUrl (empty: nowhere).
std::shared_ptr<HostThreads> realTimeHosts(std::filesystem::path dataDir, std::string accountsUrl,
                                           std::vector<int> levels = {}, int threads = 1);

}  // namespace party::wiring
