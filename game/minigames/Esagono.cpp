#include "game/minigames/Esagono.h"

#include "platform/animation/AnimationController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party {

// A second touch repeats everything; the first removal scheduled still comes first.
void Esagono::Distruzione() {
  SceneObject* sound = scene().find("SuonoDistruzioneCasellaCaduta");
  Suono = sound ? sound->get<AudioSource>() : nullptr;
  if (auto* look = object().getInChildren<MeshRenderer>()) look->material = Materiale;
  scene().removeAfter(object(), TempoDistruzione);
  if (auto* fall = object().get<AnimationController>()) fall->setEnabled(true);
}

}  // namespace party
