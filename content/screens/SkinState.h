#pragma once
#include "game/match/Multiplayer.h"
#include "platform/scene/Component.h"

namespace party::content {

// Under the gallery's name: "Equipped" for the selected skin, "Locked" with the tier whose chest
// gives it for one not yet owned, nothing for the rest.
class SkinState : public Component {
 public:
  Ref<Multiplayer> match;

  void OnFrame() override;
};

}  // namespace party::content
