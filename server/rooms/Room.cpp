/*
 * Keeps a room's members, master, spawns, seats and acknowledged ticks in step as players come and
 * go. members_ stays sorted by number, which the binary search in readmit and the choice of a new
 * master rest on. removeMember clears a leaver's spawns and acknowledgements but leaves seated_
 * alone, so a player readmitted under its old number finds its seat again.
 */
#include "server/rooms/Room.h"

#include <algorithm>

namespace party::rooms {

Member& Room::add(wire::PeerId peer, std::string nickname, bool host) {
  Member m{peer, host ? wire::kHostNumber : nextNumber_++, std::move(nickname), host};
  if (master_ == 0 && !host) master_ = m.number;
  // By number: the host's, beyond every player's, stays last.
  const auto at = std::find_if(members_.begin(), members_.end(), [&](const Member& x) { return x.number > m.number; });
  // The reference points into the vector, so it holds only until the next member is added or
  // removed.
  return *members_.insert(at, std::move(m));
}

std::uint32_t Room::playerCount() const {
  return static_cast<std::uint32_t>(
      std::count_if(members_.begin(), members_.end(), [](const Member& m) { return !m.host; }));
}

std::uint32_t Room::hostNumber() const {
  for (const Member& m : members_)
    if (m.host) return m.number;
  return 0;
}

std::uint32_t Room::masterNumber() const { return hosted() ? hostNumber() : master_; }

Member& Room::readmit(wire::PeerId peer, std::string nickname, std::uint32_t number) {
  auto at = std::lower_bound(members_.begin(), members_.end(), number,
                             [](const Member& m, std::uint32_t n) { return m.number < n; });
  at = members_.insert(at, Member{peer, number, std::move(nickname)});
  if (master_ == 0) master_ = number;
  return *at;
}

bool Room::setFlags(bool open, bool visible) {
  // Worked out before options_ is overwritten, since it needs the old open flag. A filled seated_
  // blocks a second seating, so reopening and closing again keeps the first order.
  const bool seats = options_.open && !open && seated_.empty() && !members_.empty();
  options_.open = open, options_.visible = visible;
  if (seats)
    for (const Member& m : members_)
      if (!m.host) seated_.push_back(m.number);
  return seats;
}

std::uint32_t Room::seatOf(std::uint32_t number) const {
  // Once seated, places no longer move: with 1, 3 and 4 seated, 4 keeps seat 3 after 3 leaves.
  // Before the first close it would move up to seat 2.
  if (!seated_.empty()) {
    auto it = std::find(seated_.begin(), seated_.end(), number);
    return it == seated_.end() ? 0 : static_cast<std::uint32_t>(it - seated_.begin() + 1);
  }
  std::uint32_t seat = 0;
  for (const Member& m : members_) {
    if (m.host) continue;
    ++seat;
    if (m.number == number) return seat;
  }
  return 0;
}

void Room::removeMember(std::uint32_t number) {
  std::erase_if(members_, [number](const Member& m) { return m.number == number; });
  std::erase_if(spawns_, [number](const CachedSpawn& s) { return s.owner == number; });
  std::erase_if(acks_, [number](const auto& a) { return a.first.first == number || a.first.second == number; });
  told_.erase(number);
  // Runs after the erase, so the leaver can't be picked; the front is the lowest number left.
  if (number == master_) master_ = members_.empty() ? 0 : members_.front().number;
}

void Room::ack(std::uint32_t sender, std::uint32_t receiver, std::uint64_t sendMs) {
  if (sender == receiver || !member(sender)) return;
  auto& seen = acks_[{sender, receiver}];
  // Drops repeated and late acknowledgements, which keeps the deque sorted for the binary search
  // in confirmed().
  if (!seen.empty() && sendMs <= seen.back()) return;
  seen.push_back(sendMs);
  // Ticks older than the last 32 are forgotten, so a receiver far behind the others may share none
  // with them, and confirmed() then gives 0.
  if (seen.size() > 32) seen.pop_front();
}

// Walks one receiver's ticks from the newest back and stops at the first that the others have too:
// with 10, 20, 30 and 10, 20, 40 acknowledged, 30 fails and 20 is the answer.
std::uint64_t Room::confirmed(std::uint32_t sender) const {
  std::vector<const std::deque<std::uint64_t>*> others;
  for (const Member& m : members_) {
    if (m.number == sender) continue;
    auto it = acks_.find({sender, m.number});
    // A member who has acknowledged nothing yet, such as a new joiner, holds the answer at 0.
    if (it == acks_.end()) return 0;
    others.push_back(&it->second);
  }
  if (others.empty()) return 0;
  // The newest tick every receiver has: a receiver may have missed some of the ticks it did not ack.
  for (auto t = others.front()->rbegin(); t != others.front()->rend(); ++t)
    if (std::all_of(others.begin() + 1, others.end(),
                    [&](const auto* d) { return std::binary_search(d->begin(), d->end(), *t); }))
      return *t;
  return 0;
}

Member* Room::member(std::uint32_t number) {
  auto it = std::find_if(members_.begin(), members_.end(), [number](const Member& m) { return m.number == number; });
  return it == members_.end() ? nullptr : &*it;
}

std::uint32_t Room::ownerOf(std::uint32_t viewId) const {
  if (wire::isSceneView(viewId)) return masterNumber();
  for (const CachedSpawn& s : spawns_)
    if (s.spawn.viewId == viewId) return s.owner;
  return 0;
}

bool Room::cacheSpawn(std::uint32_t owner, const wire::Spawn& spawn) {
  if (ownerOf(spawn.viewId) != 0) return false;
  spawns_.push_back(CachedSpawn{owner, spawn});
  return true;
}

bool Room::uncache(std::uint32_t viewId) {
  return std::erase_if(spawns_, [viewId](const CachedSpawn& s) { return s.spawn.viewId == viewId; }) > 0;
}

wire::RoomJoined Room::joinedMessage(std::uint32_t number) const {
  wire::RoomJoined m;
  m.room = name_;
  m.yourNumber = number;
  m.masterNumber = masterNumber();
  m.visible = options_.visible;
  m.open = options_.open;
  m.maxPlayers = options_.maxPlayers;
  for (const Member& mem : members_) m.players.push_back({mem.number, mem.nickname, mem.host});
  return m;
}

std::size_t Room::spawnsOf(std::uint32_t owner) const {
  return static_cast<std::size_t>(
      std::count_if(spawns_.begin(), spawns_.end(), [&](const CachedSpawn& s) { return s.owner == owner; }));
}

}  // namespace party::rooms
