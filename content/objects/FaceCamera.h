#pragma once
#include "platform/scene/Component.h"

namespace party::content {

// Turns its object to face the camera the screen shows (the follow, a level's far camera or a
// replay's own view), so a label above a head reads left to right from wherever it is seen.
class FaceCamera : public Component {
 public:
  void OnAfterFrame() override;
};

}  // namespace party::content
