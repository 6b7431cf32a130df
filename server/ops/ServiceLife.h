#pragma once
// What a server process does around its server: stop signals, readiness for the service manager,
// and the metrics listener.
#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"
#include "server/metrics/MetricsServer.h"

namespace party::ops {

// Blocks SIGINT and SIGTERM for the whole process; make it before any server thread starts, so
// that only wait() sees them.
class StopSignals {
 public:
  StopSignals();
  // The signal that came.
  int wait();
  // The signal, or nothing when none came in time.
  std::optional<int> waitFor(std::chrono::milliseconds timeout);

 private:
  sigset_t set_;
};

// Tells the service manager the process's state ("READY=1", "STOPPING=1") when it asked for that
// ($NOTIFY_SOCKET); does nothing otherwise.
void notifyServiceManager(std::string_view state);

// Serves registry at /metrics on address (ADDR:PORT) and says where on standard output; an empty
// address serves nothing.
Result<std::unique_ptr<metrics::MetricsServer>> serveMetrics(const std::string& address,
                                                             const metrics::Registry& registry,
                                                             std::string_view service);

}  // namespace party::ops
