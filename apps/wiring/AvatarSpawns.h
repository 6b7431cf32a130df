#pragma once
#include <memory>

#include "server/rooms/SpawnPolicy.h"

namespace party::wiring {

// The game's rule on avatars for the room server: a player spawns only its own seat's avatar, and
// one at a time; a bot comes only from the room's master, for a seat no player holds, one a seat.
// In a hosted room every other template but the punch is the host's alone; elsewhere it keeps the
// server's own checks.
std::shared_ptr<const rooms::SpawnPolicy> avatarSpawns();

}  // namespace party::wiring
