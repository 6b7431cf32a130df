#pragma once
#include "game/match/Multiplayer.h"

namespace party::content {

// Saves the moment the panel on its object closes, however it is closed, so that what the
// player set there is kept even if the game ends before any other save.
class SaveOnClose : public Component {
 public:
  Ref<Multiplayer> match;

  void OnAfterFrame() override;

 private:
  bool wasOpen_ = false;
};

}  // namespace party::content
