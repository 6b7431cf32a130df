#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace party::accounts {

// A fixed set of threads taking jobs from a bounded queue: work waiting for the store never grows
// without bound, and a full queue is said at once rather than queued behind.
class WorkerPool {
 public:
  WorkerPool(int threads, std::size_t queueLimit);
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();
  // Finishes the jobs under way; those still waiting are dropped, and later ones refused.
  void stop();

  // False when the queue is full.
  bool post(std::function<void()> job);
  // True while another thread waits for work: a job posted now would start at once.
  bool spare() const { return idle_.load(std::memory_order_relaxed) > 0 && !stopping_.load(std::memory_order_relaxed); }

 private:
  void run();

  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> idle_{0};
  std::vector<std::thread> threads_;
};

}  // namespace party::accounts
