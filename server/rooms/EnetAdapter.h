#pragma once
// Runs one endpoint on one ENet host (UDP): peers get our own numbers (ENet reuses its peer slots),
// reliable messages go on channel 0, ticks unreliable and sequenced on channel 1.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/base/Result.h"
#include "server/rooms/Endpoint.h"

struct _ENetHost;
struct _ENetPeer;

namespace party::rooms {

// Thousands of players send 20 ticks a second each: ENet's 256 KB of socket buffer is a few
// milliseconds of them, and a thread kept off its core that long would lose the rest.
void widenSocketBuffers(int fd);

class EnetAdapter final : public Link {
 public:
  EnetAdapter() = default;
  ~EnetAdapter() override;
  EnetAdapter(const EnetAdapter&) = delete;
  EnetAdapter& operator=(const EnetAdapter&) = delete;

  // Binds HOST:PORT (port 0: any free port).
  Status open(const std::string& bindHost, std::uint16_t port);
  std::uint16_t port() const { return port_; }

  // Waits up to timeoutMs for traffic, hands every event to the endpoint, then sends what it queued.
  void pump(Endpoint& endpoint, std::uint32_t timeoutMs);
  // Tells every peer the server is going away and closes the host.
  void close();

  void send(PeerId peer, Channel channel, ByteView data) override;
  void disconnect(PeerId peer, DisconnectCause cause) override;

 private:
  _ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  PeerId next_ = 1;
  PeerId arriving_ = 0;  // the peer whose connection the endpoint is being told of
  bool queued_ = false;  // something was sent or a disconnect begun since the last flush

  std::unordered_map<PeerId, _ENetPeer*> peers_;
};

}  // namespace party::rooms
