/*
 * Lends out connections opened up front: lease blocks until one is idle, and the Lease's
 * destructor returns it through giveBack, which wakes one waiter. The pool must outlive its
 * leases.
 */
#include "server/accounts/ConnectionPool.h"

#include <chrono>

#include "platform/base/Check.h"

namespace party::accounts {

ConnectionPool::ConnectionPool(int size, const std::function<std::unique_ptr<Connection>()>& open, PoolWaits waits)
    : waits_(std::move(waits)) {
  check(size > 0, "a connection pool needs at least one connection");
  for (int i = 0; i < size; ++i) idle_.push_back(open());
}

ConnectionPool::Lease ConnectionPool::lease() {
  const auto asked = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  const bool busy = idle_.empty();
  freed_.wait(lock, [this] { return !idle_.empty(); });
  // Called with the mutex held, so the callback must be quick and must not lease.
  if (waits_) waits_(busy ? std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count() : 0.0);
  auto c = std::move(idle_.back());
  idle_.pop_back();
  return Lease(*this, std::move(c));
}

void ConnectionPool::giveBack(std::unique_ptr<Connection> c) {
  {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(c));
  }
  freed_.notify_one();
}

}  // namespace party::accounts
