#include "game/services/Pubblicita.h"

namespace party {

// No ads service is wired to the game yet: nothing to show and nothing to load.
void Pubblicita::VisVideo() {}

void Pubblicita::CaricaAds() {}

}  // namespace party
