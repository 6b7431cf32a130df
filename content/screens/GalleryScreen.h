#pragma once
#include <functional>

#include "game/match/Multiplayer.h"
#include "game/menus/AnimazioneUI.h"

namespace party::content {

// The skin gallery ("Skin"): its row of 28 figures in their locked and unlocked looks, the
// arrows, the select button and the swipe area, wired into the controller's Skin group; and
// the main menu's figure of each skin. Returns what the main menu's gallery button does.
std::function<void()> buildGallery(Multiplayer& match, SceneObject& canvas, AnimationController& screens,
                                   AnimazioneUI& menuPanels);

}  // namespace party::content
