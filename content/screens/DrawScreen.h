#pragma once
#include <string>

#include "game/match/Multiplayer.h"

namespace party::content {

inline constexpr int kLevels = 9;

// The short name of a level (0..8) as the draw screen and the countdown show it.
const std::string& levelName(int level);

// The draw screen shown while the players sit and the level is drawn: the nine level icons
// (`Lv`) that the draw lights in turn, each with its played mark (`LvFatti`); also the guide
// line of every level (`GuidaLivello`).
void buildDrawScreen(Multiplayer& match, SceneObject& canvas, AnimationController& screens);

// "Round N of 3" on the draw screen: one more than the levels marked as played.
class RoundLabel : public Component {
 public:
  Ref<Multiplayer> match;

  void OnFrame() override;
};

// Lifts a level icon and lights its caption while the draw has it highlighted (white).
class DrawIcon : public Component {
 public:
  Ref<UIImage> tile;
  Ref<UIText> caption;
  Ref<UIImage> glow;

  void OnFrame() override;

 private:
  float lift_ = 0.0f;
};

}  // namespace party::content
