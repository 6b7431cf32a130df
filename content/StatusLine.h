#pragma once
#include <string>

namespace party {
class Multiplayer;
}

namespace party::content {

// One JSON line on a client's match state: its phase, seats, bots, avatars, names, the levels
// drawn and every match it finished.
std::string statusLine(Multiplayer& match, int client);

}  // namespace party::content
