#pragma once
#include "platform/scene/Component.h"

namespace party {

// Removes its object a fixed time after the object's first frame.
class DistruzioneOggetto : public Component {
 public:
  float TempoDistruzione = 1.0f;

  void OnFrame() override;
};

}  // namespace party
