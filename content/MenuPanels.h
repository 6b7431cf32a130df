#pragma once
#include "game/menus/AnimazioneUI.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

// The leaderboard's panel "PannelloClassifica" (bool "Classifica"): a card with its title and its way back; the rows go
// on the card. Returns the card.
SceneObject& buildLeaderboardPanel(SceneObject& canvas, AnimazioneUI& menuPanels);

// The credits' panel "PannelloCrediti" (bool "Crediti").
void buildCredits(SceneObject& canvas, AnimazioneUI& menuPanels);

}  // namespace party::content
