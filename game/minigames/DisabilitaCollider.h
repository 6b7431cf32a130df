#pragma once
#include "platform/scene/Component.h"

namespace party {

// Stops blocking as soon as an avatar runs into it.
class DisabilitaCollider : public Component {
 public:
  void OnContactBegin(const Contact& contact) override;
};

}  // namespace party
