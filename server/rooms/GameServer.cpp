/*
 * Runs the rooms of one shard on top of Endpoint: it seats peers by ticket, relays spawns,
 * removals, flags and ticks between a room's members, and reports rooms to the directory. Entry
 * takes two steps: enter() asks for the ticket to be redeemed and seat() carries on in the
 * answer's callback, by when the peer may be gone. Ticks gather in one outbox per receiver, sent
 * from tick() once enough sections are in, otherwise from update(). Seats hold plain pointers to
 * rooms owned by rooms_, so a room's seats must be erased before the room.
 */
#include "server/rooms/GameServer.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "platform/net/wire/TickCodec.h"
#include "server/rooms/SeatTicket.h"
#include "server/tickets/SignedToken.h"

namespace party::rooms {

using namespace party::wire;

namespace {
bool finite(const ViewEntry& entry) {
  for (const Value& v : entry.values)
    for (float f : v.f)
      if (!std::isfinite(f)) return false;
  return true;
}
}  // namespace

GameServer::GameServer(Link& link, Directory& directory, int shard, ServerClock clock, Limits limits, LogSink log)
    : Endpoint(link, std::move(clock), limits, std::move(log)), directory_(directory), shard_(shard) {}

// Reads the room as it stands now, so call it after the change it is to report, as join(),
// setFlags() and peerGone() do at their end.
void GameServer::publish(Room& room) {
  directory_.update(room.name(), shard_, room.options(), room.playerCount());
}

// Entering, identifying and returning to a seat come first because they are valid without a seat.
// The first switch then turns away kinds that do not belong here, so the second one sees only the
// kinds that act on a room.
void GameServer::handle(PeerId peer, Session& session, Kind kind, ByteView data) {
  auto seatIt = seats_.find(peer);
  Seat* seat = seatIt == seats_.end() ? nullptr : &seatIt->second;
  if (kind == Kind::EnterRoom) {
    const auto request = decode<EnterRoom>(data);
    if (!request) return drop(peer, DisconnectCause::ProtocolError, "sent a malformed room entry");
    // A ticket still being redeemed counts as being in a room: a second request would overwrite
    // the serial in entering_ and orphan the first answer.
    if (seat || entering_.count(peer)) return refuse(peer, kind, ErrorCode::NotAllowed, "already in a room");
    return enter(peer, *request);
  }
  if (kind == Kind::Identify) {
    const auto request = decode<Identify>(data);
    if (!request) return drop(peer, DisconnectCause::ProtocolError, "sent a malformed identity");
    return identify(peer, session, *request, keys_);
  }
  if (kind == Kind::ReturnToSeat) {
    const auto request = decode<ReturnToSeat>(data);
    if (!request) return drop(peer, DisconnectCause::ProtocolError, "sent a malformed return to a seat");
    if (seat || entering_.count(peer)) return refuse(peer, kind, ErrorCode::NotAllowed, "already in a room");
    return returnToSeat(peer, session, *request);
  }
  // No reply is sent, and without a seat the message is ignored. The peer keeps its present seat.
  if (kind == Kind::GiveUpSeat) {
    if (seat) held_.giveUp(seat->room->name(), seat->number);
    return;
  }
  switch (kind) {
    case Kind::Spawn:
    case Kind::Remove:
    case Kind::SetRoomFlags:
    case Kind::SetNickname:
    case Kind::MatchOver:
    case Kind::TickUp:
      break;
    case Kind::JoinLobby:
    case Kind::LeaveLobby:
    case Kind::JoinRandom:
    case Kind::CreateRoom:
    case Kind::JoinRoom:
    case Kind::Rejoin:
      return refuse(peer, kind, ErrorCode::NotAllowed, "matchmaking is on the master");
    default:
      return drop(peer, DisconnectCause::ProtocolError, "sent a message meant for clients");
  }
  if (!seat) {
    if (kind == Kind::TickUp) return;  // a late tick after leaving is harmless
    return refuse(peer, kind, ErrorCode::NotAllowed, "not in a room");
  }
  bool ok = true;
  switch (kind) {
    case Kind::Spawn:
      if (auto m = decode<Spawn>(data))
        spawn(peer, *seat, *m);
      else
        ok = false;
      break;
    case Kind::Remove:
      if (auto m = decode<Remove>(data))
        remove(peer, *seat, *m);
      else
        ok = false;
      break;
    case Kind::SetRoomFlags:
      if (auto m = decode<SetRoomFlags>(data))
        setFlags(peer, *seat, *m);
      else
        ok = false;
      break;
    case Kind::SetNickname:
      if (auto m = decode<SetNickname>(data))
        nickname(*seat, session, *m);
      else
        ok = false;
      break;
    case Kind::MatchOver:
      if (auto m = decode<MatchOver>(data))
        matchOver(peer, *seat, *m);
      else
        ok = false;
      break;
    // Only TickUp reaches this default. tick() does its own counting of malformed input, so ok
    // stays true and a bad tick does not cost the connection here.
    default:
      tick(peer, *seat, data);
  }
  if (!ok) drop(peer, DisconnectCause::ProtocolError, fmt::format("sent a malformed {}", kindName(kind)));
}

void GameServer::enter(PeerId peer, const EnterRoom& request) {
  // A host's ticket was made here, so the directory is not asked. It is erased before the room is
  // looked up, which spends it either way; if the room has gone, the request goes on as an
  // ordinary ticket.
  if (auto host = hostTickets_.find(request.ticket); host != hostTickets_.end()) {
    auto room = rooms_.find(host->second);
    hostTickets_.erase(host);
    if (room != rooms_.end()) return seatHost(peer, *room->second);
  }
  // The serial tells this attempt from a later one under the same peer number. If attempt 12 is
  // abandoned and the number then enters again as 13, the answer to 12 no longer matches. It is
  // stored before redeem() so that the callback finds it whenever it runs.
  const std::uint64_t serial = ++entries_;
  entering_[peer] = serial;
  directory_.redeem(request.ticket, shard_,
                    [this, peer, serial](Outcome<Ticket> r) { seat(peer, serial, std::move(r)); });
}

// The directory counted the seat as taken when it gave the ticket up: whatever happens here, the
// room's real state goes back to it.
void GameServer::seat(PeerId peer, std::uint64_t serial, Outcome<Ticket> redeemed) {
  auto entry = entering_.find(peer);
  Session* who = session(peer);
  // The peer left meanwhile (and its number may serve someone else by now).
  if (entry == entering_.end() || entry->second != serial || !who) {
    // Only a redeemed ticket has a counted seat to give back; a failed one leaves nothing to
    // settle.
    if (redeemed.value) settle(*redeemed.value);
    return;
  }
  entering_.erase(entry);
  if (!redeemed.value) {
    refuse(peer, Kind::EnterRoom, redeemed.code, redeemed.reason);
    // Guessing at tickets costs the guesser its connection; a reservation that lapsed on a slow
    // line, or a directory outage, is nobody's fault: the player goes back to look again.
    if (redeemed.code == ErrorCode::NotAllowed) drop(peer, DisconnectCause::ProtocolError, "presented an unknown ticket");
    return;
  }
  // roomFor() has already told the peer why when it returns null, so only the directory's count is
  // left to put right. On success join() publishes the room.
  Room* room = roomFor(peer, *redeemed.value);
  if (!room) return settle(*redeemed.value);
  join(peer, *room, room->add(peer, who->nickname));
  log(fmt::format("room {}: player {} entered, {} of {}", room->name(), seats_[peer].number, room->playerCount(),
                  room->options().maxPlayers));
}

void GameServer::join(PeerId peer, Room& room, const Member& me) {
  // The room must already hold the member. The pointer stays good while rooms_ grows, since each
  // room is held by a unique_ptr, but not past rooms_.erase().
  seats_[peer] = Seat{&room, me.number, {}};
  // The newcomer learns its own number before it is sent the objects already in the room.
  send(peer, room.joinedMessage(me.number));
  for (const CachedSpawn& s : room.spawns()) send(peer, Spawned{s.owner, s.spawn});
  broadcast(room, PlayerEntered{{me.number, me.nickname, me.host}}, me.number);
  for (const Member& m : room.members()) tellConfirmed(room, m.number);
  publish(room);
}

// The host's ticket is good for its room alone and only once; nobody else is ever shown it.
void GameServer::launchHost(Room& room) {
  std::string ticket = newSeatTicket();
  // The room keeps a copy of the ticket so that peerGone() can withdraw it if the room empties
  // first. Both copies are in place before the launch, so a host that connects at once is
  // recognised.
  room.expectHost(ticket);
  hostTickets_[ticket] = room.name();
  hostLauncher_->launch(HostCall{room.name(), address_, std::move(ticket)});
}

void GameServer::seatHost(PeerId peer, Room& room) {
  Session* who = session(peer);
  // The final true adds the member as the room's host. No directory reservation stands behind this
  // seat, so there is none to settle.
  const Member& me = room.add(peer, who ? who->nickname : std::string("host"), true);
  join(peer, room, me);
  broadcast(room, MasterSwitched{me.number}, me.number);
  log(fmt::format("room {}: its host entered as {}", room.name(), me.number));
}

// A host stops only with its room empty: the players of a match it left cannot go on.
void GameServer::hostGone(Room& room) {
  log(fmt::format("room {}: its host stopped with {} players in", room.name(), room.playerCount()));
  // Copied because the room, and its own name with it, is destroyed below while the name is still
  // needed.
  const std::string name = room.name();
  std::vector<PeerId> players;
  // Seats go before the room and before the drops: each drop leads to peerGone(), which then finds
  // no seat and returns without touching the destroyed room. The peer ids are collected because
  // the member list dies too.
  for (const Member& m : room.members()) players.push_back(m.peer), seats_.erase(m.peer);
  directory_.update(name, shard_, room.options(), 0);
  rooms_.erase(name);
  for (PeerId p : players) drop(p, DisconnectCause::HostGone, "its room's host stopped");
}

// The room the ticket seats the peer in, made for a create; null (and the peer told) when it
// cannot.
Room* GameServer::roomFor(PeerId peer, const Ticket& ticket) {
  // A create needs the name to be free, and any other ticket needs the room to exist, be open and
  // have space, checked in that order. A room made here is still empty; the caller adds the first
  // member.
  auto it = rooms_.find(ticket.room);
  if (ticket.create) {
    if (it == rooms_.end()) {
      Room* made = rooms_.emplace(ticket.room, std::make_unique<Room>(ticket.room, ticket.options)).first->second.get();
      if (hostLauncher_) launchHost(*made);
      return made;
    }
    refuse(peer, Kind::EnterRoom, ErrorCode::NameTaken, "a room with that name exists");
  } else if (it == rooms_.end()) {
    refuse(peer, Kind::EnterRoom, ErrorCode::RoomGone, "the room is gone");
  } else if (!it->second->options().open) {
    refuse(peer, Kind::EnterRoom, ErrorCode::RoomClosed, "the room is closed");
  } else if (it->second->full()) {
    refuse(peer, Kind::EnterRoom, ErrorCode::RoomFull, "the room is full");
  } else {
    return it->second.get();
  }
  return nullptr;
}

// Replaces the directory's count with the real one. If three players are in and the ticket had
// reserved a fourth place, this reports three again; if the room does not exist, it reports zero
// players under the ticket's options.
void GameServer::settle(const Ticket& ticket) {
  auto it = rooms_.find(ticket.room);
  if (it != rooms_.end())
    publish(*it->second);
  else
    directory_.update(ticket.room, shard_, ticket.options, 0);
}

void GameServer::spawn(PeerId peer, const Seat& seat, const Spawn& request) {
  // The view id must fall in the sender's own range, and an id that is a multiple of
  // kViewsPerPlayer is refused for every seat.
  if (viewOwnerRange(request.viewId) != seat.number || request.templateName.empty() ||
      request.viewId % kViewsPerPlayer == 0)
    return refuse(peer, Kind::Spawn, ErrorCode::NotAllowed, "that view id is not yours");
  // With the limit at 64, a member owning 63 objects may spawn one more, and the next request is
  // refused.
  if (seat.room->spawnsOf(seat.number) >= limits_.objectsPerMember)
    return refuse(peer, Kind::Spawn, ErrorCode::NotAllowed, "too many objects of yours in the room");
  if (spawnPolicy_)
    if (auto why = spawnPolicy_->refusal(*seat.room, seat.number, request))
      return refuse(peer, Kind::Spawn, ErrorCode::NotAllowed, *why);
  // Caching comes before the broadcast and decides whether the id is free. join() replays this
  // cache, so later arrivals see the object too.
  if (!seat.room->cacheSpawn(seat.number, request))
    return refuse(peer, Kind::Spawn, ErrorCode::NotAllowed, "that view id is in use");
  broadcast(*seat.room, Spawned{seat.number, request}, seat.number);
}

void GameServer::remove(PeerId peer, const Seat& seat, const Remove& request) {
  if (isSceneView(request.viewId) || seat.room->ownerOf(request.viewId) != seat.number)
    return refuse(peer, Kind::Remove, ErrorCode::NotAllowed, "that object is not yours");
  // Without this, join() would still show the removed object to newcomers.
  seat.room->uncache(request.viewId);
  broadcast(*seat.room, Removed{request.viewId}, seat.number);
}

void GameServer::setFlags(PeerId peer, const Seat& seat, const SetRoomFlags& request) {
  Room& room = *seat.room;
  const RoomOptions& now = room.options();
  // Anyone may close or hide the room; only the master client may open or show it again. A hosted
  // room's master is the host: there a player may still show a room waiting for players.
  const bool shows = request.visible && !now.visible && !(room.hosted() && now.open);
  // Worked out before room.setFlags(), because now refers to the room's own options. In a hosted
  // room that is open but hidden, a player asking for open and visible gets shows false and widens
  // false, so the request passes; in an unhosted room the same request needs the master.
  const bool widens = (request.open && !now.open) || shows;
  if (widens && seat.number != room.masterNumber())
    return refuse(peer, Kind::SetRoomFlags, ErrorCode::NotAllowed, "only the master client may open the room");
  // Only the first close begins a match: closing a reopened room earns no second ticket.
  const bool begins = room.setFlags(request.open, request.visible);
  broadcast(room, RoomFlags{request.open, request.visible});
  publish(room);
  if (!begins) return;
  issueSeatTickets(room);
  // A hosted match earns its ticket at its end, from the host.
  if (!room.hosted()) return issueTicket(room);
  // One slot per player in member order, the host left out and an empty string for an unverified
  // user, so that positions are kept: host, A, an unverified player and C give A, empty, C.
  // matchOver() takes an empty list to mean that no match was begun.
  for (const Member& m : room.members()) {
    const Session* s = session(m.peer);
    if (!m.host) room.seatedUsers.push_back(s ? s->verifiedUser : std::string());
  }
}

void GameServer::issueTicket(const Room& room) {
  std::vector<std::string> users;
  for (const Member& m : room.members()) {
    const Session* s = session(m.peer);
    users.push_back(s ? s->verifiedUser : std::string());
  }
  // No ticket may come back for these users, and then nobody is told. Otherwise all members
  // receive the same one.
  const auto ticket = matchTicketFor(room.name(), users, keys_, tickets::unixSeconds());
  if (!ticket) return;
  for (const Member& m : room.members()) send(m.peer, MatchTicketIssued{*ticket});
}

// The host's word on who came first is the match's result: signed once, for the host alone to hand
// to the accounts server.
void GameServer::matchOver(PeerId peer, const Seat& seat, const MatchOver& report) {
  Room& room = *seat.room;
  if (!room.hosted() || seat.number != room.hostNumber())
    return refuse(peer, Kind::MatchOver, ErrorCode::NotAllowed, "only the room's host reports its match");
  if (room.resultSigned || room.seatedUsers.empty())
    return refuse(peer, Kind::MatchOver, ErrorCode::NotAllowed, "no match to report in this room");
  // Set before the result is computed, so a report that earns no result also uses up the room's
  // single chance.
  room.resultSigned = true;
  const auto result = matchResultFor(room.name(), room.seatedUsers, report.firstSeats, keys_, tickets::unixSeconds());
  if (!result) return log(fmt::format("room {}: its match earns no result: not four verified players", room.name()));
  send(peer, MatchTicketIssued{*result});
}

void GameServer::nickname(const Seat& seat, Session& session, const SetNickname& request) {
  // The name is kept twice: the member's copy serves this room, and the session's copy is what
  // seat() uses when the peer enters another.
  session.nickname = request.nickname;
  if (Member* m = seat.room->member(seat.number)) m->nickname = request.nickname;
  broadcast(*seat.room, NicknameChanged{{seat.number, request.nickname}}, seat.number);
}

// Passes on the entries of views the sender owns; entries for anyone else's views are refused.
void GameServer::tick(PeerId peer, Seat& seat, ByteView data) {
  Reader r(data);
  // Skips the kind byte, which handle() leaves in the data.
  r.u8();
  TickUpHeader& header = tickHeader_;
  if (!readTickUpHeader(r, header)) {
    ++stats_.refused;
    return;
  }
  Room& room = *seat.room;
  // Acknowledgements take effect at once, even if the entries after them are refused.
  for (const auto& [sender, ms] : header.acks) {
    room.ack(sender, seat.number, ms);
    tellConfirmed(room, sender);
  }
  const std::uint64_t sendMs = header.sendMs;
  // Entries are collected here first, so nothing reaches an outbox until the whole tick has been
  // read. They are decoded only for checking; the original bytes are what is passed on.
  scratch_.clear();
  Writer w(scratch_);
  ViewEntry& entry = tickEntry_;
  while (r.ok() && !r.atEnd()) {
    const std::size_t start = r.position();
    if (!readEntry(r, entry)) break;
    // Checked before ownership, so one non-finite number discards the whole tick even when it sits
    // in a view the sender does not own.
    if (!finite(entry)) {
      ++stats_.refused;  // NaN or infinity would spread through every receiver's physics
      // Return straight away: tickRefused() may drop the peer, and seat no longer exists after
      // that.
      return tickRefused(peer, seat);
    }
    if (room.ownerOf(entry.viewId) == seat.number)
      w.raw(data.subspan(start, r.position() - start));
    else
      ++stats_.refused;
  }
  if (!r.ok()) {
    ++stats_.refused;  // a tick is unreliable anyway: a malformed one is dropped whole
    return;
  }
  // A tick with only acknowledgements or only other members' views ends here, and does not reset
  // the refusal clock.
  if (scratch_.empty()) return;
  seat.refusedSinceMs.reset();
  const std::size_t others = seat.room->members().size() - 1;
  for (const Member& m : seat.room->members()) {
    if (m.number == seat.number) continue;
    Outbox& o = outboxes_[m.peer];
    // Sends the current packet first if this section could take it past kMaxTick; the section then
    // opens a new one below.
    if (!o.packet.empty() && o.packet.size() + scratch_.size() + 16 > kMaxTick) flushTicks(m.peer);
    if (o.packet.empty()) {
      o.packet.push_back(static_cast<std::uint8_t>(Kind::TickDown));
      o.sinceMs = now();
      o.firstIn = std::chrono::steady_clock::now();
      // Each section is written with the previous one's send time at hand, and a new packet starts
      // again from 0 so that it does not depend on an earlier one that may be lost. Sections sent
      // at 5000 and 5016 are appended with 0 and 5000 as the previous time.
      o.lastSendMs = 0;
      waiting_.push_back(m.peer);
    }
    appendSection(o.packet, seat.number, sendMs, o.lastSendMs, header.baseBack, scratch_);
    o.lastSendMs = sendMs;
    // Everyone else's tick is in: no reason to wait.
    if (++o.sections >= others) flushTicks(m.peer);
  }
}

// Tells a sender when the baseline it may encode against moves: on a new acknowledgement, and when
// someone joins or leaves (a newcomer holds no baseline yet).
void GameServer::tellConfirmed(Room& room, std::uint32_t sender) {
  const std::uint64_t confirmed = room.confirmed(sender);
  std::uint64_t& told = room.toldConfirmed(sender);
  const Member* to = room.member(sender);
  if (confirmed == told || !to) return;
  told = confirmed;
  Outbox& o = outboxes_[to->peer];
  if (o.packet.empty()) {
    o.packet.push_back(static_cast<std::uint8_t>(Kind::TickDown));
    o.sinceMs = now();
    o.firstIn = std::chrono::steady_clock::now();
    o.lastSendMs = 0;
    waiting_.push_back(to->peer);
  }
  // The notice is a section under the receiver's own number with no entries, its time being the
  // confirmed one. It does not raise sections, so it never triggers a send by itself: it leaves
  // with the next flush, at the latest from update() once the hold is over.
  appendSection(o.packet, sender, confirmed, o.lastSendMs, 0, {});
  o.lastSendMs = confirmed;
}

void GameServer::flushTicks(PeerId receiver) {
  auto it = outboxes_.find(receiver);
  if (it == outboxes_.end() || it->second.packet.empty()) return;
  sendRaw(receiver, Channel::Ticks, it->second.packet);
  if (metrics_)
    metrics_->relayed(std::chrono::duration<double>(std::chrono::steady_clock::now() - it->second.firstIn).count());
  // The outbox itself stays for the next packet. The receiver's place in waiting_ also stays, and
  // update() removes it.
  it->second.packet.clear();
  it->second.sections = 0;
}

RoomCensus GameServer::census() const {
  RoomCensus c;
  for (const auto& [name, room] : rooms_) {
    ++(room->options().open ? c.open : c.closed);
    c.players += room->playerCount();
    // Counts a room as hosted only while its host is seated, not while the host is still starting.
    c.hosted += room->hostNumber() != 0 ? 1 : 0;
    for (const CachedSpawn& s : room->spawns()) c.bots += s.spawn.templateName.starts_with("Bot") ? 1 : 0;
  }
  return c;
}

// Concerns only the master of a room without a host, since the match depends on that member's
// ticks. With the timeout at 10000, a first refusal at 50000 leads to a drop on a refused tick at
// 60000 or later, unless a tick that was passed on cleared the clock in between.
void GameServer::tickRefused(PeerId peer, Seat& seat) {
  const Room& room = *seat.room;
  if (room.hosted() || seat.number != room.masterNumber()) return;
  const std::uint64_t t = now();
  if (!seat.refusedSinceMs) seat.refusedSinceMs = t;
  if (t >= *seat.refusedSinceMs + limits_.idleTimeoutMs)
    drop(peer, DisconnectCause::Timeout, "owns the match and every tick it sent was refused");
}

void GameServer::update() {
  Endpoint::update();
  directory_.deliver(shard_);
  lapseHeldSeats();
  const std::uint64_t t = now();
  if (metrics_ && metrics_->censusDue(shard_, t)) metrics_->census(shard_, census());
  // With tickHoldMs at 0 every packet leaves on this call; with 5, one begun at 1000 stays until
  // 1005. A receiver may be listed twice after an early flush, or be gone already: an empty or
  // missing outbox just removes the entry.
  std::erase_if(waiting_, [&](PeerId p) {
    auto it = outboxes_.find(p);
    if (it == outboxes_.end() || it->second.packet.empty()) return true;
    if (t < it->second.sinceMs + limits_.tickHoldMs) return false;
    flushTicks(p);
    return true;
  });
}

void GameServer::peerGone(PeerId peer, Session&) {
  outboxes_.erase(peer);
  // A redemption still under way now finds no entry, and seat() gives the reserved place back.
  entering_.erase(peer);
  auto it = seats_.find(peer);
  if (it == seats_.end()) return;
  Room& room = *it->second.room;
  const std::uint32_t number = it->second.number;
  seats_.erase(it);
  // Both facts are read before removeMember(), which may change who is master or host.
  const std::uint32_t previousMaster = room.masterNumber();
  const bool wasHost = number == room.hostNumber();
  room.removeMember(number);
  // A host leaving a room without players falls through to the ordinary clean-up of an empty room.
  if (wasHost && room.playerCount() > 0) return hostGone(room);
  if (room.members().empty()) {
    const std::string name = room.name();
    // The host may never have arrived, and its unused ticket would otherwise outlive the room.
    if (room.hosted()) hostTickets_.erase(room.hostTicket());
    directory_.update(name, shard_, room.options(), 0);
    for (const std::string& user : held_.forgetRoom(name)) directory_.unseatUser(user, name);
    rooms_.erase(name);
    return;
  }
  // Members hear that the seat is held before they hear that the player left.
  if (holdSeat(room, number)) broadcast(room, SeatHeld{number});
  broadcast(room, PlayerLeft{number});
  if (room.masterNumber() != previousMaster && room.masterNumber() != 0)
    broadcast(room, MasterSwitched{room.masterNumber()});
  for (const Member& m : room.members()) tellConfirmed(room, m.number);
  publish(room);
}

}  // namespace party::rooms
