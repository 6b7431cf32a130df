#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

class SceneObject;
class UIImage;
class UIText;
class AdPlayback;

// The look of the ad on screen: a panel over the whole window, above every other canvas and
// taking every press, with the promotion, the countdown and, once it may be used, the close
// (skip) button. It follows the AdService each frame and shows nothing while no ad plays.
// Parts, under its object: "Screen", "Screen/Title", "Screen/Text", "Screen/Countdown",
// "Screen/Progress", "Screen/Close".
class AdOverlay : public Component {
 public:
  static constexpr int kSortOrder = 1000;

  void OnCreate() override;
  void OnAfterFrame() override;

 private:
  void show(const AdPlayback& playback);

  Ref<SceneObject> screen_;
  Ref<SceneObject> close_;
  Ref<UIText> title_;
  Ref<UIText> text_;
  Ref<UIText> countdown_;
  Ref<UIImage> progress_;
  Ref<UIText> closeLabel_;
};

}  // namespace party
