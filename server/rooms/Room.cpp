#include "server/rooms/Room.h"

#include <algorithm>

namespace party::rooms {

Member& Room::add(wire::PeerId peer, std::string nickname) {
  members_.push_back(Member{peer, nextNumber_++, std::move(nickname)});
  return members_.back();
}

void Room::removeMember(std::uint32_t number) {
  std::erase_if(members_, [number](const Member& m) { return m.number == number; });
  std::erase_if(spawns_, [number](const CachedSpawn& s) { return s.owner == number; });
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
  for (const Member& mem : members_) m.players.push_back({mem.number, mem.nickname});
  return m;
}

}  // namespace party::rooms
