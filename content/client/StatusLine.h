#pragma once
#include <string>

#include "content/client/MatchRecord.h"

namespace party {
class Multiplayer;
}

namespace party::content {

// One JSON line on a client's match state: its phase, seats, bots, avatars, names, the levels
// drawn and every match it finished.
std::string statusLine(Multiplayer& match, int client);
// One finished match as the line shows it under "matches".
std::string matchJson(const MatchRecord::MatchResult& result);

}  // namespace party::content
