#pragma once

namespace party {
class Multiplayer;
}

namespace party::content {

// The shared sound objects the avatars' contacts and the hexagons play: painting, good and bad
// drops, falling, a breaking tile. Each is its own synthesised effect under the effects volume.
void addContactSounds(Multiplayer& m);

}  // namespace party::content
