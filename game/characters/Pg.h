#pragma once
#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"

namespace party {

class Multiplayer;

// The rule book of one avatar, human or bot: what its contacts do to the round scores and the
// fall flags, and the local effects, sounds and views that go with them.
class Pg : public Component {
 public:
  struct Col {
    MaterialPtr Col1, Col2, Col3, Col4;
  };

  std::array<TemplateRef, 4> Fx;  // splash templates by slot
  Col MinigiocoCol;
  Ref<Multiplayer> ManagerScript;
  Ref<AudioSource> SuonoColorazioneCasella;
  Ref<SceneObject> TestoDrop;
  int PrezzoOggetto = 0;
  Ref<AudioSource> SuonoPositivo;
  Ref<AudioSource> SuonoNegativo;
  Ref<AudioSource> SuonoCaduta;
  bool NomiAssegnati = false;

  void OnCreate() override;
  void OnAfterFrame() override;
  void OnContactBegin(const Contact& contact) override;
  void OnTriggerEnter(Collider& other) override;

  // 1..4 from the tag "Pg1".."Pg4", 0 for any other tag.
  int slot() const;

 private:
  bool isLocal() const;
  const MaterialPtr& colour(int slot) const;
  void hexagon(SceneObject& tile);
  void drop(SceneObject& item);
  void fall(const SceneObject& volume);
  void paint(SceneObject& tile);
  void showPrice();
};

}  // namespace party
