#pragma once
#include "game/menus/AnimazioneUI.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

// The credits' panel "PannelloCrediti" (bool "Crediti").
void buildCredits(SceneObject& canvas, AnimazioneUI& menuPanels);

}  // namespace party::content
