#pragma once
// What the accounts server tells its monitoring: requests by route and status, how long they took,
// and how long requests waited for a database connection.
#include <string>
#include <string_view>

#include "server/accounts/ConnectionPool.h"
#include "server/metrics/Registry.h"

namespace party::accounts {

class AccountsMetrics {
 public:
  // Counts nothing without a registry.
  explicit AccountsMetrics(metrics::Registry* registry);

  // route: the route's path, or "other" for a path no route serves (so strangers' paths cannot
  // grow the label set).
  void request(std::string_view method, std::string_view route, int status, double seconds);
  PoolWaits poolWaits();

 private:
  metrics::Registry* registry_;
};

}  // namespace party::accounts
