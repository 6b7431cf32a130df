#include "game/minigames/EsplosioneBomba.h"

#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party {

void EsplosioneBomba::OnCreate() {
  if (SceneObject* manager = scene().find("Manager2")) ManagerScript = manager->get<Multiplayer>();
  // A blast that arrives after the round has ended shows without a shake.
  if (ManagerScript && ManagerScript->flags().RoundInCorso) ManagerScript->VibrazioneCam();
}

void EsplosioneBomba::OnFrame() {
  // The first frame's schedule is the earliest, so the blast lasts its life time from then.
  scene().removeAfter(object(), TempoDistruzione);
}

}  // namespace party
