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

 private:
  struct Worker {
    std::unique_ptr<HostPool> pool;  // stepped by thread alone
    std::thread thread;
  };
  void run(HostPool& pool);

  std::vector<Worker> workers_;  // fixed once made, so launch reads it without a lock
  std::atomic<bool> stopping_{false};
};

// The threads left for hosts on this machine once the game servers and the master have theirs,
// and at least one.
int defaultHostThreads(int shards);

// Hosts seeded afresh (one run draws levels unlike another's), each match's signed result going
// to the accounts server at accountsUrl (empty: nowhere).
std::shared_ptr<HostThreads> realTimeHosts(std::filesystem::path dataDir, std::string accountsUrl,
                                           std::vector<int> levels = {}, int threads = 1);

}  // namespace party::wiring
