#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Result.h"

namespace party::test {

// What the relay does to each datagram, in both directions.
struct LinkFaults {
  double loss = 0.0;  // share dropped, 0..1
  int delayMs = 0;    // each one kept this long
  int jitterMs = 0;   // plus or minus up to this, evenly drawn (so datagrams overtake each other)
  std::uint64_t seed = 1;
};

// A UDP relay on loopback that makes the link bad, needing no privileges. It listens on
// listenHost at each given port and forwards to serverHost at the same port number, one upstream
// socket per client, so a server that sends its clients on to its other ports by number (the
// room server's game servers) is reached through the relay there too.
class UdpFaultProxy {
 public:
  static Result<std::unique_ptr<UdpFaultProxy>> start(const std::string& listenHost, const std::string& serverHost,
                                                      const std::vector<std::uint16_t>& ports, LinkFaults faults);
  ~UdpFaultProxy();
  UdpFaultProxy(const UdpFaultProxy&) = delete;
  UdpFaultProxy& operator=(const UdpFaultProxy&) = delete;

  std::uint64_t forwarded() const { return forwarded_; }
  std::uint64_t dropped() const { return dropped_; }

 private:
  struct Relay;
  explicit UdpFaultProxy(std::unique_ptr<Relay> relay);

  std::unique_ptr<Relay> relay_;
  std::atomic<std::uint64_t> forwarded_{0}, dropped_{0};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace party::test
