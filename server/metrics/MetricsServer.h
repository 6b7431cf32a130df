#pragma once
// Serves a registry's text at GET /metrics on an address of its own, apart from the service's
// players, so a firewall can keep it to the monitoring network.
#include <memory>
#include <string>
#include <thread>

#include "platform/base/Result.h"
#include "server/metrics/Registry.h"

namespace httplib {
class Server;
}

namespace party::metrics {

class MetricsServer {
 public:
  explicit MetricsServer(const Registry& registry);
  ~MetricsServer();
  MetricsServer(const MetricsServer&) = delete;
  MetricsServer& operator=(const MetricsServer&) = delete;

  // ADDR:PORT; port 0 takes a free one.
  Status listen(const std::string& address);
  void stop();
  int port() const { return port_; }

 private:
  const Registry& registry_;
  std::unique_ptr<httplib::Server> http_;
  std::thread thread_;
  int port_ = 0;
};

// "HOST:PORT" split, or why it is not one.
struct HostPort {
  std::string host;
  int port = 0;
};
Result<HostPort> parseHostPort(const std::string& address);

}  // namespace party::metrics
