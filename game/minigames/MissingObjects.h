#pragma once

namespace party {

class Multiplayer;
struct Level0Parts;
struct Level4Parts;
struct MatchState;

// The crown's copy in the scene, unheld and bound to the four avatars, in its place; nothing while
// no copy has arrived.
void bindCrown(Multiplayer& m, Level0Parts& crown);

// A crown or a bomb that went with an avatar whose player left: the owner spawns another, and
// every client binds the copy it finds, on every physics step of play until it has one.
void replaceMissingCrown(Multiplayer& m, Level0Parts& crown);
void replaceMissingBomb(Multiplayer& m, Level4Parts& bomb, MatchState& state);

}  // namespace party
