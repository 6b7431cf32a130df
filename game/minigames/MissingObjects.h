#pragma once

namespace party {

class Multiplayer;
struct MatchState;

// A crown or a bomb that went with an avatar whose player left: the owner spawns another, and
// every client binds the copy it finds, on every physics step of play until it has one.
void replaceMissingCrown(Multiplayer& m);
void replaceMissingBomb(Multiplayer& m, MatchState& state);

}  // namespace party
