/*
 * Reserves seats in rooms kept in maps and hands out tickets for them. A placement raises a room's
 * promised count and stores a ticket; redeem turns that promise into a player, and update later
 * overwrites the count with what the game server publishes. expire gives back promises that ran
 * out but keeps their tickets for a while in lapsed_, where seatLate may still honour them. One
 * mutex guards all of this state: promise, newTicketId, seatLate and forget expect it to be held
 * already, since it cannot be locked twice by one thread.
 */
#include "server/rooms/MemoryDirectory.h"

#include "server/rooms/SeatTicket.h"

namespace party::rooms {

using wire::ErrorCode;

MemoryDirectory::MemoryDirectory(std::uint64_t seed) : rng_(seed) {}

int MemoryDirectory::addShard(std::string address) {
  std::lock_guard lock(mutex_);
  shards_.push_back(std::move(address));
  return static_cast<int>(shards_.size()) - 1;
}

std::string MemoryDirectory::newTicketId() const {
  std::string id = newSeatTicket();
  while (tickets_.count(id)) id = newSeatTicket();
  return id;
}

// Promised seats count as taken: with maxPlayers 4, a room of 2 players and 2 promises gives 4 < 4
// and is passed over. Requiring a player keeps out rooms whose creator has not arrived.
Outcome<Placement> MemoryDirectory::placeRandom(std::uint64_t nowMs, std::uint64_t ttlMs) {
  std::lock_guard lock(mutex_);
  std::vector<std::map<std::string, Entry>::iterator> candidates;
  for (auto it = rooms_.begin(); it != rooms_.end(); ++it) {
    const Entry& e = it->second;
    if (e.options.visible && e.options.open && e.players > 0 && e.players + e.promised < e.options.maxPlayers)
      candidates.push_back(it);
  }
  if (candidates.empty())
    return Outcome<Placement>::refused(ErrorCode::NoRoomAvailable, "no open room with a free seat");
  // Both bounds are inclusive, hence size() - 1; the empty check above keeps that from wrapping.
  auto chosen = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(rng_)];
  return promise(chosen->first, chosen->second, nowMs + ttlMs);
}

// Expects the caller to have found a free seat; it counts the promise without checking again.
Outcome<Placement> MemoryDirectory::promise(const std::string& name, Entry& room, std::uint64_t expiresMs) {
  ++room.promised;
  Ticket t{newTicketId(), name, room.shard, false, room.options, expiresMs};
  tickets_[t.id] = t;
  return Outcome<Placement>::of(Placement{t, shards_[static_cast<std::size_t>(t.shard)]});
}

// Does not look at visible, so a hidden room can still be joined by its name.
Outcome<Placement> MemoryDirectory::placeNamed(const std::string& name, std::uint64_t nowMs, std::uint64_t ttlMs) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(name);
  // A create still under way has no player yet: not there for anyone else.
  if (it == rooms_.end() || it->second.players == 0)
    return Outcome<Placement>::refused(ErrorCode::RoomGone, "no room has that name");
  Entry& e = it->second;
  if (!e.options.open) return Outcome<Placement>::refused(ErrorCode::RoomClosed, "the room is closed");
  if (e.players + e.promised >= e.options.maxPlayers)
    return Outcome<Placement>::refused(ErrorCode::RoomFull, "the room is full");
  return promise(name, e, nowMs + ttlMs);
}

// Checks neither open nor free seats, so a closed or full room is still found.
Outcome<std::string> MemoryDirectory::locate(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(name);
  if (it == rooms_.end() || it->second.players == 0)
    return Outcome<std::string>::refused(ErrorCode::RoomGone, "the match is over: its room is gone");
  return Outcome<std::string>::of(shards_[static_cast<std::size_t>(it->second.shard)]);
}

Outcome<UserSeat> MemoryDirectory::seatOf(const std::string& user) {
  std::lock_guard lock(mutex_);
  auto it = users_.find(user);
  if (it == users_.end()) return Outcome<UserSeat>::refused(ErrorCode::RoomGone, kNoSeat);
  auto room = rooms_.find(it->second.room);
  // Its room gone without a word (its game server stopped): nothing waits any more.
  if (room == rooms_.end() || room->second.players == 0) {
    // The stale record goes now, so later lookups fail at the first check.
    users_.erase(it);
    return Outcome<UserSeat>::refused(ErrorCode::RoomGone, kNoSeat);
  }
  UserSeat seat = it->second;
  // seatUser stores no address; it is filled in here from the room's present shard.
  seat.address = shards_[static_cast<std::size_t>(room->second.shard)];
  return Outcome<UserSeat>::of(seat);
}

void MemoryDirectory::seatUser(const std::string& user, const std::string& room, std::uint32_t seat, bool held) {
  std::lock_guard lock(mutex_);
  // Replaces any earlier seat: a user has one at most.
  users_[user] = UserSeat{room, {}, seat, held};
}

void MemoryDirectory::unseatUser(const std::string& user, const std::string& room) {
  std::lock_guard lock(mutex_);
  // The room must match, so a late leave from an old room cannot erase the seat the user has since
  // taken in another.
  if (auto it = users_.find(user); it != users_.end() && it->second.room == room) users_.erase(it);
}

Outcome<Placement> MemoryDirectory::placeCreate(const std::string& name, RoomOptions options, std::uint64_t nowMs,
                                                std::uint64_t ttlMs) {
  std::lock_guard lock(mutex_);
  if (shards_.empty()) return Outcome<Placement>::refused(ErrorCode::Unavailable, "no game server is running");
  if (rooms_.count(name)) return Outcome<Placement>::refused(ErrorCode::NameTaken, "a room with that name exists");
  // The least loaded game server takes the room.
  std::vector<std::uint32_t> load(shards_.size(), 0);
  // Promises weigh as much as players, so creates in quick succession spread out before anyone has
  // arrived.
  for (const auto& [n, e] : rooms_) load[static_cast<std::size_t>(e.shard)] += e.players + e.promised;
  int shard = 0;
  for (std::size_t i = 1; i < load.size(); ++i)
    if (load[i] < load[static_cast<std::size_t>(shard)]) shard = static_cast<int>(i);
  // No players and one promise: the name is taken at once, while placeNamed and placeRandom pass
  // the room over until its creator redeems the ticket.
  rooms_[name] = Entry{shard, options, 0, 1};
  Ticket t{newTicketId(), name, shard, true, options, nowMs + ttlMs};
  tickets_[t.id] = t;
  return Outcome<Placement>::of(Placement{t, shards_[static_cast<std::size_t>(shard)]});
}

// Spends a ticket once. One presented to the wrong shard is refused but stays stored for the right
// one. No time is checked here: a ticket counts as lapsed only once expire has moved it.
Outcome<Ticket> MemoryDirectory::take(const std::string& ticket, int shard) {
  std::lock_guard lock(mutex_);
  if (auto it = tickets_.find(ticket); it != tickets_.end() && it->second.shard == shard) {
    Ticket t = it->second;
    tickets_.erase(it);
    auto room = rooms_.find(t.room);
    if (room == rooms_.end()) return Outcome<Ticket>::of(std::move(t));  // the game server finds the room gone
    // The count is unsigned, so a decrement at zero would wrap to a huge number and make the room
    // look full.
    if (room->second.promised > 0) --room->second.promised;
    ++room->second.players;  // until the game server publishes the room again
    return Outcome<Ticket>::of(std::move(t));
  }
  if (auto it = lapsed_.find(ticket); it != lapsed_.end() && it->second.shard == shard) {
    Ticket t = it->second;
    lapsed_.erase(it);
    return seatLate(t);
  }
  return Outcome<Ticket>::refused(ErrorCode::NotAllowed, ticketRefusal(ErrorCode::NotAllowed));
}

// A lapsed promise, honoured where nobody has taken its seat (or its room's name) meanwhile.
Outcome<Ticket> MemoryDirectory::seatLate(const Ticket& t) {
  const auto refused = [](ErrorCode c) { return Outcome<Ticket>::refused(c, ticketRefusal(c)); };
  auto room = rooms_.find(t.room);
  if (t.create) {
    if (room != rooms_.end()) return refused(ErrorCode::NameTaken);
    // The room starts with its creator already counted and no promise left, because forget gave
    // that promise back when the ticket lapsed.
    rooms_[t.room] = Entry{t.shard, t.options, 1, 0};
    return Outcome<Ticket>::of(t);
  }
  // The name may since have gone to a new room on another shard, which this ticket does not cover.
  if (room == rooms_.end() || room->second.shard != t.shard || room->second.players == 0)
    return refused(ErrorCode::RoomGone);
  Entry& e = room->second;
  if (!e.options.open) return refused(ErrorCode::RoomClosed);
  if (e.players + e.promised >= e.options.maxPlayers) return refused(ErrorCode::RoomFull);
  ++e.players;
  return Outcome<Ticket>::of(t);
}

// take has released the mutex by the time done runs, so done may call back into the directory, for
// example update.
void MemoryDirectory::redeem(const std::string& ticket, int shard, Redeemed done) {
  done(take(ticket, shard));
}

// Sets the player count outright rather than adding to it. A room unknown here is ignored, not
// created.
void MemoryDirectory::update(const std::string& room, int, RoomOptions options, std::uint32_t players) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(room);
  if (it == rooms_.end()) return;
  // An empty room with a promise outstanding stays, so the ticket holder still finds it.
  if (players == 0 && it->second.promised == 0) {
    rooms_.erase(it);
    return;
  }
  it->second.options = options;
  it->second.players = players;
}

// Gives back one promise. For a create nobody took up, 0 players and 1 promise become 0 and 0, so
// the room goes and its name is free again.
void MemoryDirectory::forget(const Ticket& t) {
  auto room = rooms_.find(t.room);
  if (room == rooms_.end()) return;
  if (room->second.promised > 0) --room->second.promised;
  if (room->second.players == 0 && room->second.promised == 0) rooms_.erase(room);
}

void MemoryDirectory::expire(std::uint64_t nowMs) {
  std::lock_guard lock(mutex_);
  for (auto it = tickets_.begin(); it != tickets_.end();) {
    // A ticket is still good at its exact expiry: with expiresMs 1000 it stays at 1000 and lapses
    // at 1001.
    if (nowMs > it->second.expiresMs) {
      forget(it->second);
      // Copied before the erase, which destroys the element.
      lapsed_.insert(*it);
      it = tickets_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(lapsed_, [nowMs](const auto& t) { return nowMs > t.second.expiresMs + kLapsedTicketKeptMs; });
}

}  // namespace party::rooms
