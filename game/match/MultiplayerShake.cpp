#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/render/Renderer.h"

namespace party {

// Jitters the main camera about its rest position once the delay has passed, while the budget
// lasts, then puts it back exactly and restores the budget for the next shake.
void Multiplayer::cameraShake() {
  VibrCam& v = VibraCam;
  if (!RoundInCorso || !v.Vibra) return;
  const float dt = app().time().deltaTime();
  v.TempoAttuale += dt;
  if (!(v.TempoRitardoVibraCam < v.TempoAttuale)) return;
  if (v.Durata > 0.0f) {
    if (v.Cam) v.Cam->transform().localPosition = v.PosCam1 + app().random().insideUnitSphere() * v.Forza;
    v.Durata -= dt * v.Riduzione;
  } else {
    v.Vibra = false;
    v.Durata = v.DurataIniziale;
    if (v.Cam) v.Cam->transform().localPosition = v.PosCam1;
    v.TempoAttuale = 0.0f;
  }
}

void Multiplayer::VibrazioneCam() {
  VibrCam& v = VibraCam;
  v.Vibra = true;
  v.TempoAttuale = 0.0f;
  const Renderer* renderer = app().find<Renderer>();
  const Camera* main = renderer ? renderer->mainCamera() : nullptr;
  v.Cam = main ? &main->object() : nullptr;
  if (v.Cam) v.PosCam1 = v.Cam->transform().localPosition;
  v.DurataIniziale = v.Durata;
}

}  // namespace party
