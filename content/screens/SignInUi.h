#pragma once
#include "game/match/Multiplayer.h"
#include "platform/ui/Button.h"

namespace party::content {

// The sign-in state on the main menu: the two notices, the sign-in button and the failure notice.
void buildSignInUi(Multiplayer& match, SceneObject& home, Button& play);

}  // namespace party::content
