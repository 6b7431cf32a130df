#pragma once

namespace party::content {

class ReplaySession;

// Plays a recording in the window until the viewer leaves: pause, speed from 0.25x to 8x, a
// jump to a round, and the view of the recorded player, of any slot or a free camera, with the
// controls on screen. Returns the exit code.
int watchReplay(ReplaySession& session);

}  // namespace party::content
