#include "game/minigames/Spintone.h"

#include "platform/app/App.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"

namespace party {

void Spintone::OnCreate() {
  if (SceneObject* sound = scene().find("SuonoPugnoSkill"))
    if (auto* source = sound->get<AudioSource>()) source->play();
}

void Spintone::OnFrame() {
  TempoAttuale += app().time().deltaTime();
  if (TempoAttuale > TempoDistruzione - kVanishLeadSeconds && FxSparizione) FxSparizione->setActive(true);
  Transform& t = object().transform();
  t.setPosition(t.position() + t.forward() * Vel);
  // The first frame's schedule is the earliest, so the punch lasts its life time from then.
  scene().removeAfter(object(), TempoDistruzione);
}

}  // namespace party
