#pragma once
// The game's own rule on what a member may spawn, on top of the server's checks of view ids and
// counts: the server knows no templates, so whoever runs it with a game plugs the rule in.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/wire/Wire.h"

namespace party::rooms {

class Room;

class SpawnPolicy {
 public:
  virtual ~SpawnPolicy() = default;
  // Why the member numbered spawner may not spawn this in the room, or nothing when it may. Called
  // from every game server's thread at once, so it keeps no state of its own.
  virtual std::optional<std::string> refusal(const Room& room, std::uint32_t spawner,
                                             const wire::Spawn& spawn) const = 0;
};

}  // namespace party::rooms
