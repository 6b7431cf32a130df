/*
 * Steps a state machine over a shared, read-only graph. Each evaluate() takes at most one
 * transition, works out the frame's root displacement, applies it to the object if the graph asks
 * for that, then advances the state time and the shown weights. Parameters are the input; the two
 * deltas are the output, which other components read after the call. AnimationSystem drives it
 * from OnEnable() to OnDisable().
 */
#include "platform/animation/AnimationController.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/app/App.h"
#include "platform/base/Check.h"
#include "platform/scene/SceneObject.h"

namespace party {

namespace {
constexpr float kDefaultFadeSeconds = 0.25f;
}

AnimationController::AnimationController(std::shared_ptr<const AnimationGraph> graph) : graph_(std::move(graph)) {
  check(graph_ != nullptr, "an animation controller was given an empty graph");
  check(!graph_->states.empty(), "an animation graph needs at least its entry state");
  // Checking the names here means the lookup in takeTransition() cannot come back as -1 later.
  for (const Transition& t : graph_->transitions)
    check(indexOf(t.to) >= 0 && (t.from.empty() || indexOf(t.from) >= 0),
          "an animation transition names a state the graph does not have");
  for (const ParameterDecl& p : graph_->parameters) params_.declare(p.name, p.type, p.initial);
  enter(0);
}

int AnimationController::indexOf(std::string_view state) const {
  const auto& states = graph_->states;
  const auto it = std::find_if(states.begin(), states.end(), [&](const AnimationState& s) { return s.name == state; });
  return it == states.end() ? -1 : static_cast<int>(it - states.begin());
}

void AnimationController::setSpeed(float speed) {
  // A NaN or infinite speed would spoil the state time it is added to. Zero is allowed: time
  // stands still, but transitions are still taken.
  check(std::isfinite(speed) && speed >= 0.0f, "playback speed must be finite and not negative");
  speed_ = speed;
}

const AnimationState* AnimationController::current() const {
  return state_ < 0 ? nullptr : &graph_->states[static_cast<std::size_t>(state_)];
}

std::string_view AnimationController::stateName() const {
  const AnimationState* s = current();
  return s ? std::string_view(s->name) : std::string_view();
}

void AnimationController::enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
}

void AnimationController::play(std::string_view state) {
  // Without a graph every name counts as unknown. A jump ignores transition conditions and leaves
  // triggers set; naming the current state restarts it.
  if (const int index = graph_ ? indexOf(state) : -1; index >= 0) {
    enter(index);
    return;
  }
  scene().log("Animation state not found: " + std::string(state) + " on " + object().name());
}

bool AnimationController::holds(const Transition& t) const {
  // An empty from excludes the target itself, or a condition that stays true would restart the
  // state every frame. A named from may lead back to its own state.
  if (t.from.empty() ? t.to == stateName() : t.from != stateName()) return false;
  // State time does not wrap, so this works for looping states too: with a length of 1.2 it holds
  // from 1.2 seconds onward.
  if (t.afterEnd && stateTime_ < current()->length) return false;
  return std::all_of(t.when.begin(), t.when.end(), [this](const Condition& c) {
    switch (c.kind) {
      case Condition::Kind::True:
        return params_.getBool(c.parameter);
      case Condition::Kind::False:
        return !params_.getBool(c.parameter);
      case Condition::Kind::Trigger:
        return params_.triggerSet(c.parameter);
      case Condition::Kind::Greater:
        return params_.getFloat(c.parameter) > c.threshold;
      case Condition::Kind::Less:
        return params_.getFloat(c.parameter) < c.threshold;
    }
    return false;
  });
}

void AnimationController::takeTransition() {
  for (const Transition& t : graph_->transitions) {
    if (!holds(t)) continue;
    // The triggers of the transition taken are used up; those of others stay set for a later
    // frame.
    for (const Condition& c : t.when)
      if (c.kind == Condition::Kind::Trigger) params_.resetTrigger(c.parameter);
    enter(indexOf(t.to));
    return;
  }
}

void AnimationController::moveRoot(float seconds) {
  const AnimationState* s = current();
  // A one-shot moves only for what is left of it: at 0.9 of a 1.0 second state, a 0.25 step moves
  // for 0.1, and later steps for 0.
  if (s && !s->loop) seconds = std::clamp(s->length - stateTime_, 0.0f, seconds);
  Vec3 velocity(0.0f);
  float turn = 0.0f;
  if (s) {
    velocity = s->rootVelocity;
    turn = s->rootTurnDegrees;
    for (const RootBlend& b : s->blend) {
      const float w = params_.getFloat(b.parameter);
      velocity += w * b.velocity;
      turn += w * b.turnDegrees;
    }
  }
  // Velocity is local, so it is turned by the object's rotation as it stands before this frame's
  // turn is applied.
  deltaPosition_ = object().transform().rotation() * (velocity * seconds);
  deltaRotation_ = glm::angleAxis(glm::radians(turn * seconds), Vec3(0.0f, 1.0f, 0.0f));
}

void AnimationController::evaluate(float deltaTime) {
  const float seconds = deltaTime * speed_;
  // Transitions go first, so this frame's motion and time already belong to the state entered.
  if (graph_) takeTransition();
  moveRoot(seconds);
  if (graph_ && graph_->moveObject) {
    Transform& t = object().transform();
    t.setPosition(t.position() + deltaPosition_);
    t.setRotation(deltaRotation_ * t.rotation());
  }
  stateTime_ += seconds;
  const float fade = graph_ ? graph_->fadeSeconds : kDefaultFadeSeconds;
  // The step is a share of the fade: 0.05 seconds of a 0.25 fade moves weights by 0.2, five such
  // frames for a full slide. A fade of 0 jumps at once.
  params_.slideShown(fade > 0.0f ? seconds / fade : 1.0f);
}

void AnimationController::OnEnable() {
  // Without this a panel would fade from the weights it had when it was disabled.
  params_.snapShown();
  deltaPosition_ = Vec3(0.0f);
  deltaRotation_ = Quat(1.0f, 0.0f, 0.0f, 0.0f);
  app().get<AnimationSystem>().attach(*this);
}

void AnimationController::OnDisable() {
  // Back to the start, so that showing it again plays from its entry state.
  enter(graph_ ? 0 : -1);
  app().get<AnimationSystem>().detach(*this);
}

}  // namespace party
