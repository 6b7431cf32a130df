#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

class SceneObject;
class UIImage;
class UIText;

// The in-game form of a notification the desktop did not show: a banner at the top of the
// window with the oldest waiting notice, while the app is in the foreground; its OK button
// dismisses it and brings the next. Parts, under its object: "Banner", "Banner/Icon",
// "Banner/Title", "Banner/Text", "Banner/Ok".
class NoticeBanner : public Component {
 public:
  static constexpr int kSortOrder = 900;  // over the game, under an ad

  void OnCreate() override;
  void OnAfterFrame() override;

 private:
  Ref<SceneObject> banner_;
  Ref<UIImage> icon_;
  Ref<UIText> title_;
  Ref<UIText> text_;
};

}  // namespace party
