#pragma once
#include <vector>

#include "platform/app/Service.h"
#include "platform/scene/Ref.h"

namespace party {

class AnimationController;

// The animation stage of the frame: evaluates every live controller, in the order they were
// enabled, and hands each one's root motion to the other components of its object.
class AnimationSystem : public Service {
 public:
  void animate(float dt) override;

  // Called by controllers as they are enabled and disabled.
  void attach(AnimationController& controller);
  void detach(AnimationController& controller);

 private:
  std::vector<Ref<AnimationController>> controllers_;
};

}  // namespace party
