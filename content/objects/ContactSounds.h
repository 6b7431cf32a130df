#pragma once
#include <string_view>

namespace party {
class Multiplayer;
}

namespace party::content {

// The tile blast's sound object.
inline constexpr std::string_view kBlastSound = "SuonoEsplosione";

// The shared sound objects the avatars' contacts, the hexagons and the tile blasts play:
// painting, good and bad drops, falling, a breaking tile, a blast. Each is its own synthesised
// effect under the effects volume.
void addContactSounds(Multiplayer& m);

}  // namespace party::content
