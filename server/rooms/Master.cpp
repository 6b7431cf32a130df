/*
 * Turns join, create and rejoin requests into directions to a game server. Each message is decoded
 * in handle, the request's own function makes the checks that apply to it, the directory finds the
 * room, and a reserved seat goes out through sendPlacement, which also records when it was made.
 * Random joins that find no seat while other peers hold reservations queue in waiting_, and update
 * tries them again on each call. Reservation times are kept per peer and per address, oldest
 * first, until ticketTtlMs has passed.
 */
#include "server/rooms/Master.h"

#include <algorithm>

namespace party::rooms {

using namespace party::wire;

// The per-minute limits are also passed as a rate per second: 30 a minute becomes 0.5 next to the
// 30 itself.
Master::Master(Link& link, Directory& directory, ServerClock clock, Limits limits, LogSink log)
    : Endpoint(link, std::move(clock), limits, std::move(log)),
      directory_(directory),
      wrongFrom_(limits.wrongNamesPerMinute / 60.0, limits.wrongNamesPerMinute),
      wrongInAll_(limits.wrongNamesPerMinuteInAll / 60.0, limits.wrongNamesPerMinuteInAll) {}

void Master::update() {
  Endpoint::update();
  // Expiry comes before the queue is served, so a seat whose ticket has just run out can go to a
  // waiting peer in the same call.
  directory_.expire(now());
  serveWaiting();
  if (now() < lastSweepMs_ + 1000) return;
  lastSweepMs_ = now();
  wrongFrom_.forgetRested(now());
  // Address entries are not removed when a peer leaves, so this sweep, at most once a second,
  // keeps the map from growing with each address ever seen.
  for (auto it = reservedFrom_.begin(); it != reservedFrom_.end();) {
    forgetLapsed(it->second);
    it = it->second.empty() ? reservedFrom_.erase(it) : std::next(it);
  }
}

// Times are appended in order, so the loop can stop at the first one still live. With a lifetime
// of 10000, a reservation made at 5000 is dropped from 15000 on.
void Master::forgetLapsed(std::deque<std::uint64_t>& made) const {
  const std::uint64_t t = now();
  while (!made.empty() && t >= made.front() + limits_.ticketTtlMs) made.pop_front();
}

// Counts every reservation made until it lapses, taken up or not: a bound the master keeps alone, without
// asking the game servers.
bool Master::mayReserve(PeerId peer, Kind operation) {
  std::deque<std::uint64_t>& mine = reserved_[peer];
  forgetLapsed(mine);
  if (mine.size() >= limits_.reservationsPerPeer) {
    refuse(peer, operation, ErrorCode::NotAllowed, "too many seats reserved; enter one first");
    return false;
  }
  const Session* s = session(peer);
  // A peer without a known address is bound by its own share alone.
  if (s && !s->address.empty()) {
    std::deque<std::uint64_t>& ours = reservedFrom_[s->address];
    forgetLapsed(ours);
    if (ours.size() >= limits_.reservationsPerAddress) {
      refuse(peer, operation, ErrorCode::NotAllowed, "too many seats reserved from this address; enter one first");
      return false;
    }
  }
  return true;
}

void Master::sendPlacement(PeerId peer, Kind operation, const Placement& p) {
  // The time goes into both records that mayReserve checks, and just for a seat really placed, so
  // a failed request uses up no share.
  reserved_[peer].push_back(now());
  if (const Session* s = session(peer); s && !s->address.empty()) reservedFrom_[s->address].push_back(now());
  send(peer, GoToRoom{static_cast<std::uint32_t>(operation), p.address, p.ticket.room, p.ticket.id});
}

// A seat squatter re-reserves a seat the moment it lapses; an honest player who asked meanwhile
// would give up and open a room of its own, and stay there alone. So a random join that finds no
// seat while others hold reservations waits for them to lapse, first come first served.
void Master::joinRandom(PeerId peer) {
  if (seatedElsewhere(peer, Kind::JoinRandom) || !mayReserve(peer, Kind::JoinRandom)) return;
  // Asking again while queued changes nothing: the peer keeps its place and its deadline.
  if (std::any_of(waiting_.begin(), waiting_.end(), [peer](const Waiting& w) { return w.peer == peer; })) return;
  // Tried at once just when nobody is queued; otherwise a newcomer could take a freed seat ahead
  // of those who came first.
  if (waiting_.empty() && placeRandom(peer)) return;
  if (waiting_.empty() && !othersHoldReservations(peer))
    return refuse(peer, Kind::JoinRandom, ErrorCode::NoRoomAvailable, "no open room with a free seat");
  // The wait outlasts any reservation that stood when the peer asked. With a lifetime of 10000,
  // one made at 5000 lapses at 15000, while a peer queued at 5000 waits until 15250.
  waiting_.push_back({peer, now() + limits_.ticketTtlMs + 250});
}

bool Master::placeRandom(PeerId peer) {
  const auto placed = directory_.placeRandom(now(), limits_.ticketTtlMs);
  if (placed.value) {
    sendPlacement(peer, Kind::JoinRandom, *placed.value);
    return true;
  }
  // Left unanswered, because the caller decides whether the peer waits or is refused.
  if (placed.code == ErrorCode::NoRoomAvailable) return false;
  refuse(peer, Kind::JoinRandom, placed.code, placed.reason);
  return true;
}

bool Master::othersHoldReservations(PeerId peer) {
  return std::any_of(reserved_.begin(), reserved_.end(), [&](auto& entry) {
    forgetLapsed(entry.second);
    // The peer's own reservations do not count, or it would be kept waiting for itself.
    return entry.first != peer && !entry.second.empty();
  });
}

void Master::serveWaiting() {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    // Copied, since the entry is erased before refuse needs the peer.
    const PeerId peer = it->peer;
    if (placeRandom(peer)) {
      it = waiting_.erase(it);
    } else if (now() >= it->untilMs || !othersHoldReservations(peer)) {
      it = waiting_.erase(it);
      refuse(peer, Kind::JoinRandom, ErrorCode::NoRoomAvailable, "no open room with a free seat");
    } else {
      ++it;
    }
  }
}

void Master::createRoom(PeerId peer, const CreateRoom& request) {
  if (request.name.empty()) return refuse(peer, Kind::CreateRoom, ErrorCode::InvalidArguments, "a room needs a name");
  // Each check answers the peer itself when it fails, and the second is skipped after the first
  // has, so one request gets one refusal.
  if (seatedElsewhere(peer, Kind::CreateRoom) || !mayReserve(peer, Kind::CreateRoom)) return;
  const RoomOptions options{request.visible, request.open, request.maxPlayers};
  const auto placed = directory_.placeCreate(request.name, options, now(), limits_.ticketTtlMs);
  if (!placed.value) return refuse(peer, Kind::CreateRoom, placed.code, placed.reason);
  sendPlacement(peer, Kind::CreateRoom, *placed.value);
}

void Master::joinRoom(PeerId peer, const JoinRoom& request) {
  if (request.name.empty()) return refuse(peer, Kind::JoinRoom, ErrorCode::InvalidArguments, "a room needs a name");
  // An address the transport does not know counts as its connection alone.
  const Session* s = session(peer);
  const std::string guesser = s && !s->address.empty() ? s->address : "peer " + std::to_string(peer);
  // Asked before the name is looked up: a guesser out of its budget learns nothing.
  if (!wrongFrom_.has(guesser, now()))
    return drop(peer, DisconnectCause::RateLimited, "named too many rooms that are not there");
  // One key stands for the whole master. Others may have used up this budget, so the peer is
  // refused and keeps its connection.
  if (!wrongInAll_.has({}, now()))
    return refuse(peer, Kind::JoinRoom, ErrorCode::NotAllowed,
                  "too many wrong room codes on this server just now; try again in a minute");
  if (seatedElsewhere(peer, Kind::JoinRoom) || !mayReserve(peer, Kind::JoinRoom)) return;
  const auto placed = directory_.placeNamed(request.name, now(), limits_.ticketTtlMs);
  if (placed.value) return sendPlacement(peer, Kind::JoinRoom, *placed.value);
  // Just a name that is not there costs budget; a room refused for another reason does not.
  if (placed.code == ErrorCode::RoomGone) {
    wrongFrom_.take(guesser, now());
    wrongInAll_.take({}, now());
  }
  refuse(peer, Kind::JoinRoom, placed.code, placed.reason);
}

// Only where the room lives: the game server that holds the seat checks who takes it. A name that
// is not there counts against the same budget as a wrong room code.
void Master::rejoin(PeerId peer, const Rejoin& request) {
  const Session* s = session(peer);
  const std::string guesser = s && !s->address.empty() ? s->address : "peer " + std::to_string(peer);
  if (!wrongFrom_.has(guesser, now()))
    return drop(peer, DisconnectCause::RateLimited, "named too many rooms that are not there");
  const auto found = directory_.locate(request.room);
  if (!found.value) {
    if (found.code == ErrorCode::RoomGone) wrongFrom_.take(guesser, now());
    return refuse(peer, Kind::Rejoin, found.code, found.reason);
  }
  // No seat is reserved here, so mayReserve is not asked and the ticket field stays empty: the
  // player proves its claim to the game server.
  send(peer, GoToRoom{static_cast<std::uint32_t>(Kind::Rejoin), *found.value, request.room, {}});
}

// A case that succeeds returns; a break means the message could not be decoded or does not belong
// here, and leads to the drop at the end.
void Master::handle(PeerId peer, Session& session, Kind kind, ByteView data) {
  switch (kind) {
    case Kind::JoinLobby:
      if (!decode<JoinLobby>(data)) break;
      return send(peer, LobbyJoined{});
    case Kind::LeaveLobby:
      if (!decode<LeaveLobby>(data)) break;
      return send(peer, LobbyLeft{});
    case Kind::JoinRandom:
      if (!decode<JoinRandom>(data)) break;
      return joinRandom(peer);
    case Kind::CreateRoom: {
      const auto request = decode<CreateRoom>(data);
      if (!request) break;
      return createRoom(peer, *request);
    }
    case Kind::JoinRoom: {
      const auto request = decode<JoinRoom>(data);
      if (!request) break;
      return joinRoom(peer, *request);
    }
    case Kind::Rejoin: {
      const auto request = decode<Rejoin>(data);
      if (!request) break;
      return rejoin(peer, *request);
    }
    case Kind::Identify: {
      const auto request = decode<Identify>(data);
      if (!request) break;
      identify(peer, session, *request, keys_);
      // Checked after identify, because a player left unverified has no identity to look a seat up
      // by.
      if (!session.verifiedUser.empty()) offerHeldSeat(peer, session.verifiedUser);
      return;
    }
    case Kind::SetNickname: {
      const auto request = decode<SetNickname>(data);
      if (!request) break;
      session.nickname = request->nickname;
      return;
    }
    case Kind::EnterRoom:
    case Kind::ReturnToSeat:
    case Kind::SetRoomFlags:
    case Kind::Spawn:
    case Kind::Remove:
      // Refused without decoding, so a client that sends a room message to the master keeps its
      // connection.
      return refuse(peer, kind, ErrorCode::NotAllowed, "not in a room");
    default:
      break;
  }
  drop(peer, DisconnectCause::ProtocolError, "sent a malformed or unexpected message");
}

void Master::peerGone(PeerId peer, Session&) {
  std::erase_if(waiting_, [peer](const Waiting& w) { return w.peer == peer; });
  // With its record gone, the peer no longer counts in othersHoldReservations, so its reservations
  // keep nobody queued. The address record stays until its times lapse.
  reserved_.erase(peer);
}

}  // namespace party::rooms
