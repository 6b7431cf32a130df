#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace party::content {

// --create and --join: presses "Create room", or fills the code field (and, when it joins by
// itself, presses "Join"), and tells the code or the refusal on the terminal.
class FriendsCommand : public Component {
 public:
  bool create = false, joins = false;
  bool withBots = false;  // the creator presses "Play with bots" as soon as it is in its room
  std::string code;

  void OnFrame() override;

 private:
  void fillCodeField();

  bool pressed_ = false, told_ = false, botsAsked_ = false;
  std::string notice_;
};

}  // namespace party::content
