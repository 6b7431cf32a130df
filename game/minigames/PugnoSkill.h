#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"

namespace party {

// The local player's punch: a press of the button or of the punch key launches a punch through
// the room service from "SpawnPugno"; the button stays locked until the ring has filled again.
class PugnoSkill : public Component {
 public:
  float TempoRicaricaSkill = 2.0f;
  Ref<UIImage> Anello;
  Ref<SceneObject> Spawn;
  Ref<Button> Bottone;

  // Bound to the punch button's press.
  void Skilla();

  void OnCreate() override;
  void OnFrame() override;

 private:
  void bindInterface();
  bool punchKeyPressed() const;
};

}  // namespace party
