#pragma once
#include "game/match/Multiplayer.h"

namespace party::content {

// The rewarded ads on the final results: the two buttons ("TastoAdsOro" for the match's coins
// once more, "TastoAdsGemme" for 5 gems) and the notices of how an ad went ("AdvVista",
// "AdvStop", "AdvErrore", and "GemmePiu10" beside the gem balance). Also names the ad units.
void buildAdControls(Multiplayer& match, SceneObject& finalResults, SceneObject& coinsCard);

}  // namespace party::content
