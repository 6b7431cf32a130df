/*
 * Evaluates each controller and passes its root motion on before going to the next, so handlers
 * read deltas fresh from this frame. Handlers may change what exists, so both loops walk copies
 * and check each reference before use.
 */
#include "platform/animation/AnimationSystem.h"

#include <algorithm>

#include "platform/animation/AnimationController.h"
#include "platform/scene/SceneObject.h"

namespace party {

void AnimationSystem::attach(AnimationController& controller) {
  controllers_.emplace_back(&controller);
}

void AnimationSystem::detach(AnimationController& controller) {
  const Handle h = controller.handle();
  // Matching by handle removes every entry for this controller and leaves the others in order.
  std::erase_if(controllers_, [h](const Ref<AnimationController>& r) { return r.handle() == h; });
}

namespace {

// Root-motion handlers may add or remove components: call over a snapshot, checking each.
void handRootMotion(const AnimationController& controller) {
  std::vector<Ref<Component>> others;
  for (const auto& c : controller.object().components())
    if (c.get() != &controller) others.emplace_back(c.get());
  for (const Ref<Component>& c : others)
    if (c && c->isLive()) c->OnRootMotion();
}

}  // namespace

void AnimationSystem::animate(float dt) {
  // A controller attached during the loop waits for the next frame.
  const std::vector<Ref<AnimationController>> snapshot = controllers_;
  for (const Ref<AnimationController>& ref : snapshot) {
    AnimationController* controller = ref.get();
    if (!controller || !controller->isLive()) continue;
    controller->evaluate(dt);
    handRootMotion(*controller);
  }
}

}  // namespace party
