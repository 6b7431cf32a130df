/*
 * Issues seat tickets, keeps a seat while its player's line is down, lets the player back in and
 * gives the seat up when the wait runs out. held_ tracks tickets and waits by room and player
 * number, while the directory tracks, for verified users, which seat an identity has and whether
 * it is waiting. The functions here update the two together. A seat has to be issued before it can
 * be held, and held before it can be taken back.
 */
#include <fmt/format.h>

#include "server/rooms/GameServer.h"

namespace party::rooms {

using namespace party::wire;

void GameServer::issueSeatTickets(Room& room) {
  for (const Member& m : room.members()) {
    if (m.host) continue;  // the host never loses its line to come back
    // A member without a session is issued with an empty identity, so nothing but its ticket can
    // bring it back.
    const Session* s = session(m.peer);
    send(m.peer, SeatKept{keepSeat(room, m.number, s ? s->verifiedUser : std::string()), room.seatOf(m.number)});
  }
}

// A verified player's seat is known by its identity too, so its other devices find it and no
// second room seats it meanwhile.
const std::string& GameServer::keepSeat(const Room& room, std::uint32_t number, const std::string& user) {
  if (!user.empty()) directory_.seatUser(user, room.name(), room.seatOf(number), false);
  return held_.issue(room.name(), number, user);
}

bool GameServer::holdSeat(Room& room, std::uint32_t number) {
  if (!room.matchBegun() || room.seatOf(number) == 0) return false;
  // Read before hold, which may erase the entry and the identity with it.
  const std::string user = held_.userOf(room.name(), number);
  const bool held = held_.hold(room.name(), number, now());
  if (!user.empty() && held) directory_.seatUser(user, room.name(), room.seatOf(number), true);
  // The seat is not kept, so the identity is released; otherwise the master would go on refusing
  // this user as seated.
  if (!user.empty() && !held) directory_.unseatUser(user, room.name());
  if (!held) return false;
  log(fmt::format("room {}: player {} lost its line; its seat is kept for {} s", room.name(), number,
                  limits_.heldSeatMs / 1000));
  return true;
}

// A ticket that matches no seat costs the guesser its connection, as a wrong room ticket does.
void GameServer::returnToSeat(PeerId peer, Session& session, const ReturnToSeat& request) {
  auto it = rooms_.find(request.room);
  if (it == rooms_.end())
    return refuse(peer, Kind::ReturnToSeat, ErrorCode::RoomGone, "the match is over: its room is gone");
  Room& room = *it->second;
  const HeldSeats::Taking taking = held_.take(room.name(), request.ticket, session.verifiedUser);
  if (taking.outcome == HeldSeats::Take::InUse)
    return refuse(peer, Kind::ReturnToSeat, ErrorCode::SeatedElsewhere,
                  "that seat is played by another game of yours that is still connected");
  if (taking.outcome == HeldSeats::Take::NoSuchSeat) {
    refuse(peer, Kind::ReturnToSeat, ErrorCode::NotAllowed, "no seat is kept for you in that match");
    // An empty ticket means the player asked by identity, which costs it no more than the refusal.
    if (!request.ticket.empty()) drop(peer, DisconnectCause::ProtocolError, "presented an unknown seat ticket");
    return;
  }
  const Member& me = room.readmit(peer, session.nickname, taking.number);
  seats_[peer] = Seat{&room, me.number, {}};
  send(peer, room.joinedMessage(me.number));
  for (const CachedSpawn& s : room.spawns()) send(peer, Spawned{s.owner, s.spawn});
  // The entry outlived the absence, so the ticket stays the same, and a verified identity is
  // marked as playing again instead of waiting.
  send(peer, SeatKept{keepSeat(room, me.number, session.verifiedUser), room.seatOf(me.number)});
  broadcast(room, PlayerEntered{{me.number, me.nickname}}, me.number);
  for (const Member& m : room.members()) tellConfirmed(room, m.number);
  publish(room);
  log(fmt::format("room {}: player {} is back on its seat", room.name(), me.number));
}

void GameServer::lapseHeldSeats() {
  for (const HeldSeats::Lost& lost : held_.lapse(now())) {
    if (!lost.user.empty()) directory_.unseatUser(lost.user, lost.room);
    auto it = rooms_.find(lost.room);
    // The identity is released even when the room has gone; just the notice and the log line need
    // the room.
    if (it == rooms_.end()) continue;
    broadcast(*it->second, SeatLost{lost.number});
    log(fmt::format("room {}: player {} did not come back; its seat is lost", lost.room, lost.number));
  }
}

}  // namespace party::rooms
