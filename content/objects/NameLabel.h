#pragma once
#include "platform/scene/Component.h"

namespace party::content {

// Shows the nickname of whoever owns the avatar above its head, after the slot's shape.
class NameLabel : public Component {
 public:
  int slot = 1;

  void OnFrame() override;
};

// Keeps a name label over what its avatar carries on its head (the crown, the bomb), which
// would hide it at its usual height.
class LabelOverHeadgear : public Component {
 public:
  static constexpr float kBare = 2.0f;
  static constexpr float kOverHeadgear = 4.2f;

  void OnFrame() override;
};

}  // namespace party::content
