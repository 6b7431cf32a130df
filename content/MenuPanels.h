#pragma once
#include "game/menus/AnimazioneUI.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

// The leaderboard's panel "PannelloClassifica" (bool "Classifica"): a card with its title and
// its way back. Returns the card, where the rows go.
SceneObject& buildLeaderboardPanel(SceneObject& canvas, AnimazioneUI& menuPanels);

// The credits' panel "PannelloCrediti" (bool "Crediti").
void buildCredits(SceneObject& canvas, AnimazioneUI& menuPanels);

}  // namespace party::content
