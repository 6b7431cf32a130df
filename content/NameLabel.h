#pragma once
#include "platform/scene/Component.h"

namespace party::content {

// Shows the nickname of whoever owns the avatar above its head.
class NameLabel : public Component {
 public:
  void OnFrame() override;
};

}  // namespace party::content
