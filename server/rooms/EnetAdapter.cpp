#include "server/rooms/EnetAdapter.h"

#include <enet/enet.h>
#include <sys/socket.h>

#include <algorithm>

namespace party::rooms {

namespace {
// One ENet host serves at most this many peers.
constexpr std::size_t kMaxPeers = 4095;
// ENet reassembles a packet whole before we see it: refuse big ones at the door, and bound what a
// peer may keep waiting in reassembly and delivery.
constexpr std::size_t kMaxPacket = std::max(wire::kMaxMessage, wire::kMaxTick);
constexpr std::size_t kMaxWaitingData = 64 * 1024;
constexpr int kSocketBuffer = 8 * 1024 * 1024;

// The number is stored in the pointer value itself, with nothing allocated. A null pointer reads
// back as 0, which marks a peer without a number, as next_ starts at 1.
PeerId idOf(ENetPeer* peer) {
  return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}
}  // namespace

// Past the system's cap where this process may (CAP_NET_ADMIN), else up to the cap.
void widenSocketBuffers(int fd) {
  for (const auto& [forced, plain] : {std::pair{SO_RCVBUFFORCE, SO_RCVBUF}, std::pair{SO_SNDBUFFORCE, SO_SNDBUF}})
    if (setsockopt(fd, SOL_SOCKET, forced, &kSocketBuffer, sizeof kSocketBuffer) != 0)
      setsockopt(fd, SOL_SOCKET, plain, &kSocketBuffer, sizeof kSocketBuffer);
}

EnetAdapter::~EnetAdapter() {
  close();
}

Status EnetAdapter::open(const std::string& bindHost, std::uint16_t port) {
  if (enet_initialize() != 0) return Failure{"could not initialise ENet"};
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, bindHost.c_str()) != 0 &&
      enet_address_set_host(&address, bindHost.c_str()) != 0)
    return Failure{"unknown bind address " + bindHost};
  address.port = port;
  host_ = enet_host_create(&address, kMaxPeers, wire::kChannelCount, 0, 0);
  if (!host_) return Failure{"could not bind " + bindHost + ":" + std::to_string(port)};
  widenSocketBuffers(host_->socket);
  host_->maximumPacketSize = kMaxPacket;
  host_->maximumWaitingData = kMaxWaitingData;
  ENetAddress bound{};
  enet_socket_get_address(host_->socket, &bound);
  port_ = bound.port;
  return Done{};
}

void EnetAdapter::pump(Endpoint& endpoint, std::uint32_t timeoutMs) {
  if (!host_) return;
  ENetEvent event;
  int got = enet_host_service(host_, &event, timeoutMs);
  while (got > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const PeerId id = next_++;
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        enet_peer_timeout(event.peer, 32, 5000, 10000);
        enet_peer_ping_interval(event.peer, 2000);
        // No throttling: ENet would drop unreliable packets (ticks) whenever the round trip wobbles.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_ACCELERATION, 0);
        peers_[id] = event.peer;
        char host[64] = {};
        enet_address_get_host_ip(&event.peer->address, host, sizeof host);
        arriving_ = id;
        endpoint.onConnect(id, host);
        arriving_ = 0;
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const PeerId id = idOf(event.peer);
        if (id != 0) {
          const auto channel = event.channelID == 1 ? Channel::Ticks : Channel::Reliable;
          endpoint.onReceive(id, channel, ByteView(event.packet->data, event.packet->dataLength));
        }
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const PeerId id = idOf(event.peer);
        event.peer->data = nullptr;
        if (id != 0) {
          peers_.erase(id);
          endpoint.onDisconnect(id);
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    got = enet_host_check_events(host_, &event);
  }
  endpoint.update();
  // One flush after the whole batch: what is queued for a peer leaves in as few datagrams as fit.
  // A flush walks every peer slot, all 4095, so a batch that queued nothing skips it: ENet's own
  // acknowledgements leave with the next service call, at once.
  if (queued_) enet_host_flush(host_);
  queued_ = false;
}

void EnetAdapter::send(PeerId peer, Channel channel, ByteView data) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  const enet_uint32 flags = channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
  ENetPacket* packet = enet_packet_create(data.data(), data.size(), flags);
  if (enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0)
    enet_packet_destroy(packet);
  else
    queued_ = true;
}

void EnetAdapter::disconnect(PeerId peer, DisconnectCause cause) {
  auto it = peers_.find(peer);
  if (it == peers_.end()) return;
  it->second->data = nullptr;
  // A newcomer turned away has nothing queued: its slot is free at once, so a flood of them cannot
  // hold the host's slots. Others leave once what was sent to them is through.
  if (peer == arriving_)
    enet_peer_disconnect_now(it->second, static_cast<enet_uint32>(cause));
  else
    enet_peer_disconnect_later(it->second, static_cast<enet_uint32>(cause));
  queued_ = true;
  peers_.erase(it);
}

void EnetAdapter::close() {
  if (!host_) return;
  // Unlike disconnect, this discards what is queued for the peers. The flush sends the notices
  // once and no acknowledgement is awaited. Clearing host_ at the end makes a second close, such
  // as the destructor's, do nothing.
  for (auto& [id, peer] : peers_) {
    peer->data = nullptr;
    enet_peer_disconnect(peer, static_cast<enet_uint32>(DisconnectCause::ServerShutdown));
  }
  peers_.clear();
  enet_host_flush(host_);
  enet_host_destroy(host_);
  host_ = nullptr;
}

}  // namespace party::rooms
