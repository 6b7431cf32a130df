/*
 * Keeps the rooms, the game servers' addresses and the outstanding tickets in memory under one
 * mutex. placeRandom and placeCreate hand out a ticket and count its seat as promised; redeem or
 * expire later gives that promise back, and update brings in the room's player count. A room's
 * entry goes once it has neither players nor promises, except right after a create is redeemed.
 */
#include "server/rooms/Directory.h"

namespace party::rooms {

Directory::Directory(std::uint64_t seed) : rng_(seed) {}

int Directory::addShard(std::string address) {
  std::lock_guard lock(mutex_);
  shards_.push_back(std::move(address));
  return static_cast<int>(shards_.size()) - 1;
}

// The caller holds the mutex. Draws again on 0 or on an id still outstanding.
std::uint64_t Directory::newTicketId() {
  std::uint64_t id = 0;
  while (id == 0 || tickets_.count(id)) id = rng_();
  return id;
}

std::optional<Placement> Directory::placeRandom(std::uint64_t expiresMs) {
  std::lock_guard lock(mutex_);
  std::vector<std::map<std::string, Entry>::iterator> candidates;
  for (auto it = rooms_.begin(); it != rooms_.end(); ++it) {
    const Entry& e = it->second;
    // With 4 seats, 2 players and 1 promise leave one free; a second promise fills it. A room
    // without players is passed over, so one still being created is not offered.
    if (e.options.visible && e.options.open && e.players > 0 && e.players + e.promised < e.options.maxPlayers)
      candidates.push_back(it);
  }
  if (candidates.empty()) return std::nullopt;
  auto chosen = candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(rng_)];
  ++chosen->second.promised;
  Ticket t{newTicketId(), chosen->first, chosen->second.shard, false, chosen->second.options, expiresMs};
  tickets_[t.id] = t;
  return Placement{t, shards_[static_cast<std::size_t>(t.shard)]};
}

std::optional<Placement> Directory::placeCreate(const std::string& name, RoomOptions options, std::uint64_t expiresMs) {
  std::lock_guard lock(mutex_);
  if (shards_.empty() || rooms_.count(name)) return std::nullopt;
  // The least loaded game server takes the room.
  std::vector<std::uint32_t> load(shards_.size(), 0);
  // Promises weigh as much as players, so a burst of creates spreads out before anybody arrives.
  // Loads of 3, 1 and 1 pick shard 1, since a tie stays with the lower number.
  for (const auto& [n, e] : rooms_) load[static_cast<std::size_t>(e.shard)] += e.players + e.promised;
  int shard = 0;
  for (std::size_t i = 1; i < load.size(); ++i)
    if (load[i] < load[static_cast<std::size_t>(shard)]) shard = static_cast<int>(i);
  // No players yet and one promise, the creator's. The entry also holds the name against a second
  // create.
  rooms_[name] = Entry{shard, options, 0, 1};
  Ticket t{newTicketId(), name, shard, true, options, expiresMs};
  tickets_[t.id] = t;
  return Placement{t, shards_[static_cast<std::size_t>(shard)]};
}

std::optional<Ticket> Directory::redeem(std::uint64_t ticket, int shard) {
  std::lock_guard lock(mutex_);
  auto it = tickets_.find(ticket);
  // A ticket shown to the wrong shard stays valid for the right one.
  if (it == tickets_.end() || it->second.shard != shard) return std::nullopt;
  Ticket t = it->second;
  tickets_.erase(it);
  auto room = rooms_.find(t.room);
  if (room != rooms_.end() && room->second.promised > 0) --room->second.promised;
  // A join into a room that emptied meanwhile: nothing will come back to take the entry out. (A
  // create keeps it: the game server publishes the new room next.)
  if (room != rooms_.end() && !t.create && room->second.players == 0 && room->second.promised == 0) rooms_.erase(room);
  return t;
}

void Directory::update(const std::string& room, RoomOptions options, std::uint32_t players) {
  std::lock_guard lock(mutex_);
  auto it = rooms_.find(room);
  if (it == rooms_.end()) return;
  // An empty room with promises stays, for the players still on their way.
  if (players == 0 && it->second.promised == 0) {
    rooms_.erase(it);
    return;
  }
  it->second.options = options;
  it->second.players = players;
}

// Gives back the seat only: the caller holds the mutex and erases the ticket itself.
void Directory::forget(const Ticket& t) {
  auto room = rooms_.find(t.room);
  if (room == rooms_.end()) return;
  if (room->second.promised > 0) --room->second.promised;
  if (room->second.players == 0 && room->second.promised == 0) rooms_.erase(room);
}

void Directory::expire(std::uint64_t nowMs) {
  std::lock_guard lock(mutex_);
  for (auto it = tickets_.begin(); it != tickets_.end();) {
    if (nowMs > it->second.expiresMs) {
      forget(it->second);
      it = tickets_.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t Directory::roomCount() const {
  std::lock_guard lock(mutex_);
  return rooms_.size();
}

}  // namespace party::rooms
