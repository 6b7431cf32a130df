#pragma once
#include <vector>

#include "game/match/Multiplayer.h"
#include "platform/scene/Component.h"
#include "platform/ui/UIText.h"

namespace party::content {

// The purchase result's show: the drawn tier's chest shakes, then bursts, and only then the skin
// stands there with its name and its tier ("Rare skin!"). Continuing early ends the show.
class ChestReveal : public Component {
 public:
  static constexpr float kShakeSeconds = 1.2f;
  static constexpr float kBurstSeconds = 0.35f;

  Ref<Multiplayer> match;
  Ref<UIText> tierText;

  // After a purchase has drawn its skin.
  void start();
  bool revealing() const { return time_ >= 0.0f; }

  void OnFrame() override;

 private:
  void shake(SceneObject& chest);
  void burst(SceneObject& chest, float progress);
  void reveal(bool shown);

  float time_ = -1.0f;
  bool burst_ = false;  // its cue sounded
  Vec3 chestAt_{0.0f};
  std::vector<std::pair<Ref<SceneObject>, Vec3>> rays_;  // and their full size
};

}  // namespace party::content
