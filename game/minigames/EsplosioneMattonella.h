#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

class Multiplayer;

// An exploding floor tile: harmless while its warning shows, then its volume is live and the
// camera shakes, then it is gone.
class EsplosioneMattonella : public Component {
 public:
  float AttivazioneCollider = 1.0f;
  float DistruzioneOggetto = 1.5f;
  float TempoAttuale = 0.0f;
  bool ColliderAttivo = false;
  Ref<Multiplayer> ManagerScript;

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace party
