#include "game/minigames/Spintone.h"

#include "game/match/StreamChecks.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"

namespace party {

void Spintone::OnCreate() {
  // Another player's punch thrown from nowhere near its avatar is never let loose here.
  if (SceneObject* manager = scene().find("Manager2"))
    if (auto* checks = manager->get<StreamChecks>(); checks && !checks->takesPunch(object())) {
      scene().remove(object());
      return;
    }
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
