#pragma once
#include "game/match/Multiplayer.h"

namespace party::content {

// The settings panel (music, sound effects, graphics quality, frame rate, ping display) and the
// match's music and sound-effect sources, wired into the controller.
void buildSettings(Multiplayer& match, SceneObject& canvas, AnimationController& screens);

}  // namespace party::content
