/*
 * Runs two thresholds off one clock: past the first the child box collider goes live, past the
 * second the object is removed.
 */
#include "game/minigames/EsplosioneMattonella.h"

#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

namespace party {

void EsplosioneMattonella::OnCreate() {
  if (SceneObject* manager = scene().find("Manager2")) ManagerScript = manager->get<Multiplayer>();
}

void EsplosioneMattonella::OnFrame() {
  TempoAttuale += app().time().deltaTime();
  // The flag makes this a single step; without it the camera would shake on every frame between
  // the two thresholds.
  if (TempoAttuale > AttivazioneCollider && !ColliderAttivo) {
    if (auto* volume = object().getInChildren<BoxCollider>()) volume->setEnabled(true);
    ColliderAttivo = true;
    if (ManagerScript) ManagerScript->VibrazioneCam();
  }
  if (TempoAttuale > DistruzioneOggetto) scene().remove(object());
}

}  // namespace party
