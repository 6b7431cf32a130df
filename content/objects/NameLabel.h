#pragma once
#include "platform/scene/Component.h"

namespace party::content {

// Shows the nickname of whoever owns the avatar above its head, after the slot's shape.
class NameLabel : public Component {
 public:
  int slot = 1;

  void OnFrame() override;
};

}  // namespace party::content
