#include "server/ops/ServiceLife.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace party::ops {

StopSignals::StopSignals() {
  sigemptyset(&set_);
  sigaddset(&set_, SIGINT);
  sigaddset(&set_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &set_, nullptr);
}

int StopSignals::wait() {
  int signal = 0;
  sigwait(&set_, &signal);
  return signal;
}

std::optional<int> StopSignals::waitFor(std::chrono::milliseconds timeout) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
  const timespec limit{static_cast<std::time_t>(seconds.count()),
                       static_cast<long>(std::chrono::nanoseconds(timeout - seconds).count())};
  const int signal = sigtimedwait(&set_, nullptr, &limit);
  if (signal < 0) return std::nullopt;
  return signal;
}

void notifyServiceManager(std::string_view state) {
  const char* socketPath = std::getenv("NOTIFY_SOCKET");
  if (!socketPath || !*socketPath) return;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t length = std::strlen(socketPath);
  if (length >= sizeof(address.sun_path)) return;
  std::memcpy(address.sun_path, socketPath, length);
  if (address.sun_path[0] == '@') address.sun_path[0] = '\0';  // an abstract socket
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + length);
  ::sendto(fd, state.data(), state.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), size);
  ::close(fd);
}

Result<std::unique_ptr<metrics::MetricsServer>> serveMetrics(const std::string& address,
                                                             const metrics::Registry& registry,
                                                             std::string_view service) {
  if (address.empty()) return std::unique_ptr<metrics::MetricsServer>();
  auto server = std::make_unique<metrics::MetricsServer>(registry);
  if (Status listening = server->listen(address); !listening) return Failure{listening.error()};
  const auto host = metrics::parseHostPort(address).value().host;
  std::printf("%.*s: metrics on http://%s:%d/metrics\n", int(service.size()), service.data(), host.c_str(),
              server->port());
  std::fflush(stdout);
  return server;
}

}  // namespace party::ops
