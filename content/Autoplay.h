#pragma once
#include "platform/scene/Component.h"

namespace party::content {

// Plays without hands: presses "Play" once the game is up, then wanders the joystick, changing
// direction every second or two. For tests and for trying several clients on one machine.
class Autoplay : public Component {
 public:
  void OnFrame() override;

 private:
  bool pressed_ = false;
  float untilTurn_ = 0.0f;
};

}  // namespace party::content
