#include "game/minigames/DistruzioneOggetto.h"

#include "platform/scene/Scene.h"

namespace party {

// Asked every frame; the earliest removal wins, so the first frame's request counts.
void DistruzioneOggetto::OnFrame() {
  scene().removeAfter(object(), TempoDistruzione);
}

}  // namespace party
