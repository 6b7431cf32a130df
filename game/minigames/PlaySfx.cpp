/*
 * OnFrame counts up to RitardoAudio and sets Play before playing, so a missing source also ends
 * the wait instead of being retried.
 */
#include "game/minigames/PlaySfx.h"

#include "platform/app/App.h"
#include "platform/scene/Scene.h"

namespace party {

void PlaySfx::OnCreate() {
  SceneObject* source = scene().find(NomeSfx);
  Sfx = source ? source->get<AudioSource>() : nullptr;
}

void PlaySfx::OnFrame() {
  if (Play) return;
  TempoAttuale += app().time().deltaTime();
  if (TempoAttuale < RitardoAudio) return;
  Play = true;
  if (Sfx) Sfx->play();
}

}  // namespace party
