#pragma once
#include "platform/scene/Component.h"

namespace party {

// Moves a wall along the world's -z at a constant speed, whatever its own rotation.
class MovimentoMuro : public Component {
 public:
  float Vel = 4.0f;

  void OnFrame() override;
};

}  // namespace party
