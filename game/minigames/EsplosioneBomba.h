#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

class Multiplayer;

// The bomb's blast: shakes the camera when it arrives during a round and removes itself after its
// life time.
class EsplosioneBomba : public Component {
 public:
  float TempoDistruzione = 1.5f;
  Ref<Multiplayer> ManagerScript;

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace party
