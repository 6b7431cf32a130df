#pragma once

namespace party {
class Multiplayer;
}

namespace party::content {

// The drops, their price texts, the tile explosion, the walls, the fall and paint effects and
// the contact sounds, with the controller's fields that name them.
void addSpawnedObjects(Multiplayer& m);

}  // namespace party::content
