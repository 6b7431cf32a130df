/*
 * Carries one client connection over ENet, on a host with room for a single peer. Creating the
 * link starts the connect without waiting for the server; poll then services the socket and turns
 * ENet's events into NetEvents, and the answer to the connect arrives there. peer_ is non-null
 * while there is a connection or an attempt at one, and the other methods check it or host_ before
 * touching ENet.
 */
#include <enet/enet.h>

#include "platform/net/ClientTransport.h"

namespace party {
namespace {

using wire::NetEvent;

class EnetLink final : public ClientLink {
 public:
  explicit EnetLink(const std::string& address) {
    // Splits at the last colon: "localhost:7777" gives that host and port 7777. An address without
    // a colon gets port 0, which the range check below turns into a failed connect.
    const auto colon = address.rfind(':');
    ENetAddress a{};
    const std::string host = colon == std::string::npos ? address : address.substr(0, colon);
    const int port = colon == std::string::npos ? 0 : std::atoi(address.c_str() + colon + 1);
    if (enet_initialize() != 0 || port <= 0 || port > 65535 || enet_address_set_host(&a, host.c_str()) != 0) {
      fail();
      return;
    }
    a.port = static_cast<enet_uint16>(port);
    host_ = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
    if (!host_) {
      fail();
      return;
    }
    peer_ = enet_host_connect(host_, &a, wire::kChannelCount, 0);
    if (!peer_) {
      fail();
      return;
    }
    // The peer counts as lost after 5 to 10 seconds without acknowledgement of reliable data.
    enet_peer_timeout(peer_, 32, 5000, 10000);
    enet_peer_ping_interval(peer_, 2000);  // the ticks keep the link busy; fewer keep-alives
  }
  ~EnetLink() override {
    disconnect();
    if (host_) enet_host_destroy(host_);
  }

  void poll(std::vector<NetEvent>& out) override {
    // A setup failure in the constructor waits here, so the caller learns of it from poll like any
    // other failed connect.
    while (!pending_.empty()) {
      out.push_back(std::move(pending_.back()));
      pending_.pop_back();
    }
    if (!host_ || !peer_) return;
    ENetEvent e;
    // The zero timeout takes what is ready without blocking; peer_ is tested again because a
    // disconnect event clears it.
    while (peer_ && enet_host_service(host_, &e, 0) > 0) {
      switch (e.type) {
        case ENET_EVENT_TYPE_CONNECT:
          connected_ = true;
          // No throttling: ENet would drop unreliable packets (ticks) whenever the round trip wobbles.
          enet_peer_throttle_configure(peer_, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                       ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
          out.push_back({NetEvent::Type::Connected, 0, wire::Channel::Reliable, {}, {}});
          break;
        case ENET_EVENT_TYPE_RECEIVE: {
          const auto channel = e.channelID == 1 ? wire::Channel::Ticks : wire::Channel::Reliable;
          out.push_back({NetEvent::Type::Received,
                         0,
                         channel,
                         wire::Bytes(e.packet->data, e.packet->data + e.packet->dataLength),
                         {}});
          enet_packet_destroy(e.packet);
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
          // A connect that never got an answer ends here too, with no code.
          const auto cause = connected_ ? (e.data ? wire::causeFromCode(e.data) : wire::DisconnectCause::Timeout)
                                        : wire::DisconnectCause::ConnectFailed;
          out.push_back({NetEvent::Type::Disconnected, 0, wire::Channel::Reliable, {}, cause});
          peer_ = nullptr;
          break;
        }
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    }
  }

  void send(wire::Channel channel, wire::ByteView data) override {
    if (!peer_) return;
    const enet_uint32 flags = channel == wire::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* p = enet_packet_create(data.data(), data.size(), flags);
    // ENet owns the packet once enet_peer_send succeeds; after a refusal it is still ours to
    // destroy.
    if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), p) != 0) enet_packet_destroy(p);
  }

  void flush() override {
    if (host_) enet_host_flush(host_);
  }

  void disconnect() override {
    if (!peer_) return;
    // Notifies the server and resets the peer without raising an event on this side, so peer_ must
    // be dropped right away.
    enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(wire::DisconnectCause::ClientDisconnect));
    peer_ = nullptr;
  }

  LinkTraffic traffic() const override {
    // The counters belong to the host, not the peer, so they can still be read after disconnect.
    if (!host_) return {};
    return {host_->totalSentData, host_->totalReceivedData, host_->totalSentPackets, host_->totalReceivedPackets};
  }

  std::optional<double> roundTripMs() const override {
    if (!peer_ || !connected_) return std::nullopt;
    return static_cast<double>(peer_->roundTripTime);
  }

 private:
  void fail() {
    pending_.push_back(
        {NetEvent::Type::Disconnected, 0, wire::Channel::Reliable, {}, wire::DisconnectCause::ConnectFailed});
  }

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  std::vector<NetEvent> pending_;
};

class EnetTransport final : public ClientTransport {
 public:
  std::unique_ptr<ClientLink> connect(const std::string& address) override {
    return std::make_unique<EnetLink>(address);
  }
};

}  // namespace

std::shared_ptr<ClientTransport> makeEnetTransport() {
  return std::make_shared<EnetTransport>();
}

}  // namespace party
