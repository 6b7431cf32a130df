#pragma once
#include "game/match/Multiplayer.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIText.h"

namespace party::content {

// The one line in the middle of the playing screen that tells the player what concerns them
// alone: "You have the bomb!" while they hold it, and, once they are out of a level that drops
// players, "You're out" with the place they reached.
class PlayNotices : public Component {
 public:
  Ref<Multiplayer> match;
  Ref<UIText> line;

  void OnFrame() override;

  // "1st place" .. "4th place".
  static std::string placeWords(int place);

 private:
  bool holdsBomb() const;
  int place_ = 0;  // reached when put out this round; 0 while still in
  bool wasIn_ = false;
};

// The line, hidden, under the playing interface.
void buildPlayNotices(Multiplayer& match, SceneObject& canvas);

}  // namespace party::content
