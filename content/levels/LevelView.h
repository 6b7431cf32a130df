#pragma once

namespace party {
class Multiplayer;
}

namespace party::content {

// A look at one level without playing it: the level switched on (the labyrinth with its first
// variant), the menu hidden, and a camera above one corner that takes in the whole level.
void showLevel(Multiplayer& m, int level);

}  // namespace party::content
