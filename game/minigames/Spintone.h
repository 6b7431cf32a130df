#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {

// A flying punch. Every copy, on every client, moves itself straight ahead by a fixed step per
// frame, shows its vanishing effect near the end and removes itself; the shove is plain contact.
class Spintone : public Component {
 public:
  float TempoDistruzione = 0.5f;
  float Vel = 0.25f;  // distance units per frame, not per second
  Ref<SceneObject> FxSparizione;
  float TempoAttuale = 0.0f;

  static constexpr float kVanishLeadSeconds = 0.2f;

  void OnCreate() override;
  void OnFrame() override;
};

}  // namespace party
