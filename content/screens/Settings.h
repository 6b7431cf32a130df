#pragma once
#include "game/match/Multiplayer.h"
#include "game/menus/AnimazioneUI.h"

namespace party::content {

// The settings panel (music, sound effects, graphics quality, frame rate, ping display, the
// keys of the four directions) and the match's music and sound-effect sources, wired into the
// controller.
void buildSettings(Multiplayer& match, SceneObject& canvas, AnimazioneUI& menuPanels);

}  // namespace party::content
