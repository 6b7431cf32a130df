#pragma once
// The transport-agnostic core shared by the master and the game servers: numbered peers, their
// sessions, size and rate checks, the greeting and the clock. A transport adapter feeds it events
// and carries its packets through a Link.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/net/wire/MemoryNetwork.h"
#include "platform/net/wire/Wire.h"
#include "server/rooms/MatchTickets.h"
#include "server/rooms/RateBuckets.h"
#include "server/rooms/RoomMetrics.h"

namespace party::rooms {

using wire::ByteView;
using wire::Channel;
using wire::DisconnectCause;
using wire::PeerId;

// What the core needs of a transport.
class Link {
 public:
  virtual ~Link() = default;
  virtual void send(PeerId peer, Channel channel, ByteView data) = 0;
  // Ends the connection; the adapter must not report it back through onDisconnect.
  virtual void disconnect(PeerId peer, DisconnectCause cause) = 0;
};

using ServerClock = std::function<std::uint64_t()>;  // milliseconds of the service clock
using LogSink = std::function<void(std::string_view)>;

struct Limits {
  double messagesPerSecond = 120.0;  // per peer, both channels; bursts of two seconds pass
  double bytesPerSecond = 48 * 1024.0;
  std::uint64_t idleTimeoutMs = 10000;  // a peer heard from less often is dropped
  // A room seat reserved by the master waits this long: an honest client enters within a round
  // trip, and a squatter's reservations lapse soon.
  std::uint64_t ticketTtlMs = 2000;
  std::uint32_t reservationsPerPeer = 3;  // seats or names one peer may hold reserved at once
  std::uint32_t reservationsPerAddress = 8;  // and all the connections of one address together
  // Ticks for one receiver leave together once every other member's tick is in, or at the end of
  // the batch of packets being handled; this lets them wait longer for the rest of the room.
  std::uint64_t tickHoldMs = 0;
  // Live objects one member may own: a flood of spawns would land in every other member's scene.
  std::uint32_t objectsPerMember = 64;
  // Connections one address may hold, and in all: past them a newcomer is told the server is full.
  std::uint32_t peersPerAddress = 32;
  std::uint32_t peers = 4000;
  // Where a hosting server's own games connect from, one per room: no per-address cap holds them.
  std::string hostsAddress;
  // New connections from one address, a second (bursts of two seconds pass): past them a newcomer
  // is turned away at once (cause 6), so reconnect churn from one address leaves others room.
  double connectsPerAddressPerSecond = 8.0;
  // Joins by a name that is not there, per address and minute and for the whole master: room
  // codes are not to be guessed (docs/protocol.md gives the arithmetic).
  // A seat in a match under way waits this long for its player after the line drops; 0: not at all.
  std::uint64_t heldSeatMs = 60000;
  double wrongNamesPerMinute = 10.0;
  double wrongNamesPerMinuteInAll = 60.0;
};

// Counters a test or an operator can read.
struct EndpointStats {
  std::uint64_t refused = 0;  // well-formed requests refused (ownership, state)
  std::uint64_t dropped = 0;  // peers disconnected for a protocol error, a rate limit or a timeout
  std::uint64_t connectsRefused = 0;  // connections turned away for coming too often from one address
};

class Endpoint {
 public:
  Endpoint(Link& link, ServerClock clock, Limits limits, LogSink log);
  virtual ~Endpoint() = default;
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;

  // address: where the peer connects from, as the transport knows it (empty: not known). A newcomer
  // past the caps on connections is told the server is full and gets no session.
  void onConnect(PeerId peer, std::string address = {});
  void onReceive(PeerId peer, Channel channel, ByteView data);
  void onDisconnect(PeerId peer);
  // Drops peers that went quiet; call a few times per second.
  virtual void update();

  const EndpointStats& stats() const { return stats_; }
  // Counted from the endpoint's own thread; nothing is counted without one.
  void setMetrics(RoomMetrics* metrics) { metrics_ = metrics; }
  std::size_t peerCount() const { return sessions_.size(); }
  std::uint64_t now() const { return clock_(); }

 protected:
  struct Session {
    bool greeted = false;
    std::string nickname;
    std::uint64_t lastHeardMs = 0;
    double messageTokens = 0, byteTokens = 0;
    std::uint64_t refillMs = 0;
    std::string verifiedUser;  // proven by an identity token; empty: unverified
    std::string address;
  };

  // A greeted peer's message, known kind; data still holds the kind byte.
  virtual void handle(PeerId peer, Session& session, wire::Kind kind, ByteView data) = 0;
  // The peer is gone (left, dropped or timed out); its session is still readable.
  virtual void peerGone(PeerId peer, Session& session) = 0;

  template <class M>
  void send(PeerId peer, const M& message) {
    const wire::Bytes bytes = wire::encode(message);
    link_.send(peer, wire::channelOf(M::kKind), bytes);
  }
  void sendRaw(PeerId peer, Channel channel, ByteView data) { link_.send(peer, channel, data); }
  void refuse(PeerId peer, wire::Kind operation, wire::ErrorCode code, std::string message);
  // The session's verified user from now on, when the token is signed with keys and unexpired.
  void identify(PeerId peer, Session& session, const wire::Identify& request, const TicketKeys& keys);
  void drop(PeerId peer, DisconnectCause cause, std::string_view why);
  Session* session(PeerId peer) {
    auto it = sessions_.find(peer);
    return it == sessions_.end() ? nullptr : &it->second;
  }
  void log(std::string_view line) const {
    if (log_) log_(line);
  }

  EndpointStats stats_;
  Limits limits_;
  RoomMetrics* metrics_ = nullptr;

 private:
  bool withinRate(Session& s, std::size_t bytes);
  void forget(PeerId peer);
  void greet(PeerId peer, Session& s, ByteView data);

  Link& link_;
  ServerClock clock_;
  LogSink log_;
  std::unordered_map<PeerId, Session> sessions_;
  std::unordered_map<std::string, std::uint32_t> perAddress_;  // connections
  RateBuckets attemptsFrom_;  // connection attempts by address
  std::uint64_t lastScanMs_ = 0;
};

}  // namespace party::rooms
