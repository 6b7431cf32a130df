#pragma once
#include <vector>

#include "platform/net/NetworkView.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {

// On copies owned elsewhere, switches off what only the owner may run: input, camera, joystick.
class PgMultiplayer : public Component {
 public:
  std::vector<Ref<Component>> ScriptDaIgnorare;
  std::vector<Ref<SceneObject>> OggettiDaIgnorare;
  Ref<NetworkView> VistaRete;

  void OnCreate() override;
};

}  // namespace party
