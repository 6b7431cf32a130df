#include "server/rooms/Endpoint.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "server/tickets/SignedToken.h"

namespace party::rooms {

using namespace party::wire;

Endpoint::Endpoint(Link& link, ServerClock clock, Limits limits, LogSink log)
    : limits_(limits),
      link_(link),
      clock_(std::move(clock)),
      log_(std::move(log)),
      attemptsFrom_(limits.connectsPerAddressPerSecond, 2 * limits.connectsPerAddressPerSecond) {}

// One address cannot fill the server for everyone else, nor keep it busy with connections it
// drops and makes again.
void Endpoint::onConnect(PeerId peer, std::string address) {
  const bool known = !address.empty() && address != limits_.hostsAddress;
  if (known && !attemptsFrom_.takeIfAny(address, now())) {
    ++stats_.connectsRefused;
    return link_.disconnect(peer, DisconnectCause::RateLimited);
  }
  if (sessions_.size() >= limits_.peers || (known && perAddress_[address] >= limits_.peersPerAddress)) {
    if (metrics_) metrics_->turnedAway(sessions_.size() < limits_.peers);
    if (known && perAddress_[address] == 0) perAddress_.erase(address);
    return link_.disconnect(peer, DisconnectCause::ServerFull);
  }
  if (known) ++perAddress_[address];
  if (metrics_) metrics_->connected();
  Session s;
  s.address = std::move(address);
  s.lastHeardMs = s.refillMs = now();
  s.messageTokens = 2 * limits_.messagesPerSecond;
  s.byteTokens = 2 * limits_.bytesPerSecond;
  sessions_[peer] = s;
}

void Endpoint::onDisconnect(PeerId peer) {
  auto it = sessions_.find(peer);
  if (it == sessions_.end()) return;
  peerGone(peer, it->second);
  forget(peer);
}

void Endpoint::forget(PeerId peer) {
  auto it = sessions_.find(peer);
  auto mine = perAddress_.find(it->second.address);
  if (mine != perAddress_.end() && --mine->second == 0) perAddress_.erase(mine);
  sessions_.erase(it);
  if (metrics_) metrics_->disconnected();
}

bool Endpoint::withinRate(Session& s, std::size_t bytes) {
  const std::uint64_t t = now();
  // The min makes a clock that stepped back count as no time passed, where the unsigned difference
  // would wrap.
  const double seconds = static_cast<double>(t - std::min(t, s.refillMs)) / 1000.0;
  s.refillMs = t;
  // At 20 messages a second the cap is 40, and half a second of quiet adds 10.
  s.messageTokens = std::min(2 * limits_.messagesPerSecond, s.messageTokens + seconds * limits_.messagesPerSecond);
  s.byteTokens = std::min(2 * limits_.bytesPerSecond, s.byteTokens + seconds * limits_.bytesPerSecond);
  s.messageTokens -= 1;
  s.byteTokens -= static_cast<double>(bytes);
  return s.messageTokens >= 0 && s.byteTokens >= 0;
}

void Endpoint::onReceive(PeerId peer, Channel channel, ByteView data) {
  auto it = sessions_.find(peer);
  if (it == sessions_.end()) return;
  Session& s = it->second;
  s.lastHeardMs = now();
  // drop erases the session that s refers to, so every drop here returns at once.
  if (!withinRate(s, data.size())) return drop(peer, DisconnectCause::RateLimited, "over its rate limit");
  const std::size_t limit = channel == Channel::Ticks ? kMaxTick : kMaxMessage;
  const std::optional<Kind> kind = peekKind(data);
  if (data.size() > limit || !kind || channelOf(*kind) != channel)
    return drop(peer, DisconnectCause::ProtocolError, "sent an unknown, oversized or misplaced message");
  if (!s.greeted) {
    if (*kind != Kind::Hello) return drop(peer, DisconnectCause::ProtocolError, "spoke before its greeting");
    return greet(peer, s, data);
  }
  if (*kind == Kind::Ping) {
    const auto ping = decode<Ping>(data);
    if (!ping) return drop(peer, DisconnectCause::ProtocolError, "sent a malformed ping");
    return send(peer, Pong{ping->clientMs, now()});
  }
  handle(peer, s, *kind, data);
}

void Endpoint::greet(PeerId peer, Session& s, ByteView data) {
  const auto hello = decode<Hello>(data);
  if (!hello) return drop(peer, DisconnectCause::ProtocolError, "sent a malformed greeting");
  if (hello->version != kProtocolVersion) return drop(peer, DisconnectCause::VersionMismatch, "speaks another version");
  s.greeted = true;
  s.nickname = hello->nickname;
  send(peer, Welcome{kProtocolVersion, now()});
}

void Endpoint::refuse(PeerId peer, Kind operation, ErrorCode code, std::string message) {
  ++stats_.refused;
  if (metrics_) metrics_->refused(code);
  send(peer,
       OperationFailed{static_cast<std::uint32_t>(operation), static_cast<std::int32_t>(code), std::move(message)});
}

void Endpoint::drop(PeerId peer, DisconnectCause cause, std::string_view why) {
  auto it = sessions_.find(peer);
  if (it == sessions_.end()) return;
  ++stats_.dropped;
  if (metrics_) metrics_->dropped(cause);
  log(fmt::format("peer {} dropped ({}): {}", peer, toString(cause), why));
  peerGone(peer, it->second);
  forget(peer);
  link_.disconnect(peer, cause);
}

void Endpoint::update() {
  const std::uint64_t t = now();
  // The scan costs a look at every peer: a few times a second is plenty for a 10 s timeout.
  if (t < lastScanMs_ + 100) return;
  lastScanMs_ = t;
  attemptsFrom_.forgetRested(t);
  std::vector<PeerId> quiet;
  for (const auto& [peer, s] : sessions_)
    if (t > s.lastHeardMs + limits_.idleTimeoutMs) quiet.push_back(peer);
  for (PeerId peer : quiet) drop(peer, DisconnectCause::Timeout, "stopped answering");
}

void Endpoint::identify(PeerId peer, Session& session, const Identify& request, const TicketKeys& keys) {
  const auto user = verifiedUser(request.token, keys, tickets::unixSeconds());
  if (!user) {
    session.verifiedUser.clear();
    return refuse(peer, Kind::Identify, ErrorCode::InvalidArguments, "the identity token is invalid or expired");
  }
  session.verifiedUser = *user;
}

}  // namespace party::rooms
