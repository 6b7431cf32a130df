#pragma once
// "Play with friends": create a private room, or type a room's code and join it. While in such a
// room: its code large with a copy button, the seats filling, "Open to others" and, while seats
// are empty, "Play with bots".
#include <string>

#include "game/match/Multiplayer.h"
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"

namespace party::content {

class FriendsPanel : public Component {
 public:
  Ref<Multiplayer> match;
  Ref<AnimationController> screens;  // the menu's own controls make way while the panel is open
  Ref<SceneObject> choose, room, bots, opener;
  Ref<Button> joinButton;
  Ref<UIText> opened;  // says the room is open to others
  Ref<UIText> field, code, seats, notice;
  bool shown = false;
  std::string typed;  // the code field

  void OnFrame() override;
  void open();
  void close();
  void join();
  void copyCode();

 private:
  void readKeyboard();
};

// Builds the panel on the canvas; the returned action opens it.
std::function<void()> buildFriendsPanel(Multiplayer& match, SceneObject& canvas, AnimationController& screens);

}  // namespace party::content
