#pragma once
#include "platform/scene/Component.h"

namespace party::content {

// Plays without hands: presses "Play" once the game is up (unless someone else presses it),
// wanders the joystick, changing direction every second or two, and after each match goes back
// to the menu and plays again, until it has played its matches. For tests, the simulator and
// trying several clients on one machine.
class Autoplay : public Component {
 public:
  int matches = 1;
  bool pressesPlay = true;
  bool quitsWhenDone = false;  // leaves the app once back in the menu after the last match

  void OnFrame() override;
  // Matches after which it went back to the menu.
  int returned() const { return returned_; }

 private:
  bool signInEnded() const;
  void wander();
  void playAgain();

  bool pressed_ = false;
  float untilTurn_ = 0.0f;
  float idle_ = 0.0f;
  int returned_ = 0;
  int replayed_ = 0;
};

}  // namespace party::content
