#pragma once
#include <cstdint>
#include <filesystem>

namespace party::content {

class ReplaySession;

// Plays a recording in the window until the viewer leaves: pause, speed from 0.25x to 8x, a
// jump to a round, and the view of the recorded player, of any slot or a free camera, with the
// controls on screen. Returns the exit code.
struct WatchOptions {
  int round = 0;             // 1..3: start at that round's countdown
  int view = 0;              // 0 the recorded player's own view, 1..4 follow that slot, 5 the free camera
  std::int64_t draws = -1;   // > 0: leave after drawing that many frames
  std::filesystem::path screenshot;  // the last drawn frame goes there as PNG
};
int watchReplay(ReplaySession& session, const WatchOptions& options = {});

}  // namespace party::content
