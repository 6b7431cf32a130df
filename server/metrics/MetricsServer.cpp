#include "server/metrics/MetricsServer.h"

#include <charconv>

#include <httplib.h>

namespace party::metrics {

Result<HostPort> parseHostPort(const std::string& address) {
  const auto colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0) return Failure{"expected ADDR:PORT, got \"" + address + "\""};
  HostPort out{address.substr(0, colon), 0};
  const char* first = address.data() + colon + 1;
  const char* last = address.data() + address.size();
  const auto [end, ec] = std::from_chars(first, last, out.port);
  if (ec != std::errc{} || end != last || first == last || out.port < 0 || out.port > 65535)
    return Failure{"the port of \"" + address + "\" is not a number from 0 to 65535"};
  return out;
}

MetricsServer::MetricsServer(const Registry& registry) : registry_(registry) {}

MetricsServer::~MetricsServer() {
  stop();
}

Status MetricsServer::listen(const std::string& address) {
  const auto where = parseHostPort(address);
  if (!where) return Failure{"--metrics: " + where.error()};
  http_ = std::make_unique<httplib::Server>();
  http_->Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(registry_.text(), "text/plain; version=0.0.4; charset=utf-8");
  });
  const HostPort& hp = where.value();
  port_ = hp.port == 0 ? http_->bind_to_any_port(hp.host) : (http_->bind_to_port(hp.host, hp.port) ? hp.port : -1);
  if (port_ < 0) return Failure{"metrics: cannot listen on " + address};
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  return Done{};
}

void MetricsServer::stop() {
  if (!http_) return;
  http_->stop();
  if (thread_.joinable()) thread_.join();
  http_.reset();
}

}  // namespace party::metrics
