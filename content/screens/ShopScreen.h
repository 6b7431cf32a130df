#pragma once
#include <functional>

#include "game/match/Multiplayer.h"
#include "game/menus/AnimazioneUI.h"

namespace party::content {

// The shop screen ("Shop") and the purchase result over it ("ShopCompra"), with their stage of
// display models and chest effects, wired into the controller's Shop group. Returns what the
// main menu's shop button does.
std::function<void()> buildShop(Multiplayer& match, SceneObject& canvas, AnimationController& screens,
                                AnimazioneUI& menuPanels);

}  // namespace party::content
