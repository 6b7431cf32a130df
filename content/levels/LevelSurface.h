#pragma once
#include "platform/scene/Component.h"

namespace party::content {

// Makes its object's static colliders a navigation surface each time the object is switched
// on, of what stands there then (the hexagon floors are rebuilt between matches): prepared on a
// worker while the level starts.
class LevelSurface final : public Component {
 public:
  void OnEnable() override;
};

}  // namespace party::content
