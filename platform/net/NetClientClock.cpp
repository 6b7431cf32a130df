/*
 * Keeps an estimate of the service clock as local time plus an offset that each accepted Pong
 * corrects. The Ping carries the local send time and the Pong brings it back, so no list of pings
 * under way is needed.
 */
#include <algorithm>
#include <cmath>

#include "platform/app/App.h"
#include "platform/net/NetClient.h"

namespace party {

using namespace party::wire;

// Clock

double NetClient::localTime() const {
  return app_.time().now;
}

double NetClient::serverTime() const {
  return localTime() + clockOffset_;
}

int NetClient::roundTripMs() const {
  const std::optional<double> rtt = link_ ? link_->roundTripMs() : std::nullopt;
  return static_cast<int>(std::lround(rtt.value_or(measuredRtt_)));
}

void NetClient::sendPing() {
  lastPing_ = localTime();
  send(Ping{static_cast<std::uint32_t>(std::llround(lastPing_ * 1000.0))});
}

void NetClient::onPong(const Pong& m) {
  const double rtt = localTime() - m.clientMs / 1000.0;
  if (rtt < 0) return;
  measuredRtt_ = rtt * 1000.0;
  // The quickest exchanges say the most about the offset.
  if (rtt <= bestRtt_ * 1.5 + 0.002) {
    bestRtt_ = std::min(bestRtt_, rtt);
    // Half the round trip is taken as the way back: serverMs 5000 with an rtt of 0.1 s puts the
    // service at 5.05 s now.
    clockOffset_ = static_cast<double>(m.serverMs) / 1000.0 + rtt / 2 - localTime();
  }
}

}  // namespace party
