#pragma once
#include "platform/animation/AnimationController.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

class Multiplayer;

// The main menu's panels, opened and closed through the animation controller's bools; also
// pays back half the price of a duplicate skin once the purchase result has been shown.
class AnimazioneUI : public Component {
 public:
  Ref<AnimationController> Animatore;
  Ref<Multiplayer> ManagerScript;

  void OnCreate() override;

  void VerificaSkinGiàPresa();
};

}  // namespace party
