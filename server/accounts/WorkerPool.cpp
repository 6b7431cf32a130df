/*
 * Runs posted jobs on worker threads that sleep on one condition variable until there is work or
 * the pool stops.
 */
#include "server/accounts/WorkerPool.h"

#include <algorithm>

namespace party::accounts {

WorkerPool::WorkerPool(int threads, std::size_t queueLimit) : limit_(queueLimit) {
  // At least one worker starts, even for a count of 0 or less.
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool WorkerPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || jobs_.size() >= limit_) return false;
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
  return true;
}

void WorkerPool::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs outside the lock, so that post and the other workers can go on meanwhile.
    job();
  }
}

}  // namespace party::accounts
