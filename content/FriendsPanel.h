#pragma once
// "Play with friends": create a private room, or type a room's code and join it. While in such a
// room: its code large with a copy button, the seats filling, "Open to others" and, for a lone
// creator, "Play with bots".
#include <string>

#include "game/match/Multiplayer.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIText.h"

namespace party::content {

class FriendsPanel : public Component {
 public:
  Ref<Multiplayer> match;
  Ref<SceneObject> choose, room, bots, open;
  Ref<UIText> field, code, seats, notice;
  bool opened = false;
  std::string typed;  // the code field

  void OnFrame() override;
  void join();
  void copyCode();

 private:
  void readKeyboard();
};

// Builds the panel on the canvas; the returned action opens it.
std::function<void()> buildFriendsPanel(Multiplayer& match, SceneObject& canvas);

}  // namespace party::content
