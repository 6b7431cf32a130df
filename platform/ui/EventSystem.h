#pragma once
#include "platform/scene/Component.h"

namespace party {

// While one is live, the interface routes touches to its press handlers; without one the
// interface is drawn but takes no presses.
class EventSystem : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace party
