#pragma once
#include "game/match/Multiplayer.h"

namespace party::content {

// The menu, lobby and match interface, wired into the controller's fields.
void buildMenuUi(Multiplayer& match);

}  // namespace party::content
