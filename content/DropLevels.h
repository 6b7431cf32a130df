#pragma once

namespace party {
class Multiplayer;
}

namespace party::content {

inline constexpr int kBombLevel = 4;

// The levels that put players out before the round's end, one after another: the bomb, the
// blasts, the hexagons and the walls (the maze's finish is an arrival, not a fall).
inline bool levelDropsPlayers(int level) { return level == 4 || level == 5 || level == 6 || level == 8; }

// Seats whose avatar is still in the round.
int playersStanding(const Multiplayer& m);

}  // namespace party::content
