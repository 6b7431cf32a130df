#pragma once
// How the client reaches a server: UDP (ENet) for play, the in-memory network for tests and the
// simulator. A link is one connection; its events come out of poll on the client's thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/wire/MemoryNetwork.h"

namespace party {

// What a link has carried, datagrams and their bytes as the transport sends them (IP and UDP
// headers not included).
struct LinkTraffic {
  std::uint64_t bytesSent = 0, bytesReceived = 0;
  std::uint64_t datagramsSent = 0, datagramsReceived = 0;
  LinkTraffic& operator+=(const LinkTraffic& o) {
    bytesSent += o.bytesSent, bytesReceived += o.bytesReceived;
    datagramsSent += o.datagramsSent, datagramsReceived += o.datagramsReceived;
    return *this;
  }
};

class ClientLink {
 public:
  virtual ~ClientLink() = default;
  // Connected first (or Disconnected with ConnectFailed), then Received, then Disconnected.
  virtual void poll(std::vector<wire::NetEvent>& out) = 0;
  virtual void send(wire::Channel channel, wire::ByteView data) = 0;
  // Sends what is queued now rather than at the next poll.
  virtual void flush() {}
  // Ends the connection at once; no event follows.
  virtual void disconnect() = 0;
  // The transport's own round-trip estimate, when it has one.
  virtual std::optional<double> roundTripMs() const { return std::nullopt; }
  virtual LinkTraffic traffic() const { return {}; }
};

class ClientTransport {
 public:
  virtual ~ClientTransport() = default;
  virtual std::unique_ptr<ClientLink> connect(const std::string& address) = 0;
};

// "HOST:PORT" over UDP.
std::shared_ptr<ClientTransport> makeEnetTransport();
// "mem:NAME" on an in-memory network, which must outlive the transport's links.
std::shared_ptr<ClientTransport> makeMemoryTransport(wire::MemoryNetwork& network);
// The silent form: no network, every connection fails on the next network step.
std::shared_ptr<ClientTransport> makeOfflineTransport();

}  // namespace party
