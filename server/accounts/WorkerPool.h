#pragma once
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
  ~WorkerPool();  // finishes the jobs under way; those still waiting are dropped

  // False when the queue is full.
  bool post(std::function<void()> job);

 private:
  void run();

  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace party::accounts
