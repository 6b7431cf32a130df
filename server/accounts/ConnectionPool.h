#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/accounts/Sql.h"

namespace party::accounts {

// A fixed set of connections, one lent to each thread that needs one, so the server's worker
// threads read at the same time.
// Told how long each lease waited for a free connection, in seconds: 0 when one was free.
using PoolWaits = std::function<void(double)>;

class ConnectionPool {
 public:
  ConnectionPool(int size, const std::function<std::unique_ptr<Connection>()>& open, PoolWaits waits = {});

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(pool), c_(std::move(c)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.giveBack(std::move(c_)); }
    Connection* operator->() { return c_.get(); }
    Connection& operator*() { return *c_; }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> c_;
  };

  Lease lease();

 private:
  void giveBack(std::unique_ptr<Connection> c);

  std::mutex mutex_;
  std::condition_variable freed_;
  std::vector<std::unique_ptr<Connection>> idle_;
  PoolWaits waits_;
};

}  // namespace party::accounts
