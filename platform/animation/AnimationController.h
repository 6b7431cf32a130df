#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/AnimationGraph.h"
#include "platform/animation/AnimationParameters.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace party {

// Plays a template's animation graph: parameters choose states, playback speed scales time,
// and every evaluation hands OnRootMotion() to the object's other components with the root
// displacement since the last one. Without a graph it is just a set of parameters with
// shown weights, which is how interface panels and camera rigs use it.
// Disabling stops it and takes it back to its entry state; enabling starts it from there (or
// from a state played meanwhile) with the shown weights on their bools' values.
class AnimationController : public Component {
 public:
  AnimationController() = default;
  explicit AnimationController(std::shared_ptr<const AnimationGraph> graph);

  void setBool(std::string_view name, bool value) { params_.setBool(name, value); }
  bool getBool(std::string_view name) const { return params_.getBool(name); }
  void setFloat(std::string_view name, float value) { params_.setFloat(name, value); }
  void setFloat(std::string_view name, float target, float dampTime, float deltaTime) {
    params_.setFloat(name, target, dampTime, deltaTime);
  }
  float getFloat(std::string_view name) const { return params_.getFloat(name); }
  void setTrigger(std::string_view name) { params_.setTrigger(name); }
  void resetTrigger(std::string_view name) { params_.resetTrigger(name); }
  bool triggerSet(std::string_view name) const { return params_.triggerSet(name); }
  // 0 hidden .. 1 shown, sliding toward the bool's value over the graph's fade time.
  float shown(std::string_view boolName) const { return params_.shown(boolName); }

  float speed() const { return speed_; }
  void setSpeed(float speed);

  // Jumps to a state now; an unknown name is logged and changes nothing.
  void play(std::string_view state);
  bool isInState(std::string_view state) const { return stateName() == state; }
  std::string_view stateName() const;
  // Seconds into the current state, at playback speed.
  float stateTime() const { return stateTime_; }

  // Root displacement of the last evaluation, in world space; the turn is about the up axis.
  Vec3 deltaPosition() const { return deltaPosition_; }
  Quat deltaRotation() const { return deltaRotation_; }

  // One evaluation over a frame: transitions, state time, root motion. The animation service
  // calls it; the OnRootMotion() calls follow it.
  void evaluate(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

 private:
  const AnimationState* current() const;
  bool holds(const Transition& t) const;
  void takeTransition();
  int indexOf(std::string_view state) const;
  void enter(int state);
  void moveRoot(float seconds);

  std::shared_ptr<const AnimationGraph> graph_;
  AnimationParameters params_;
  float speed_ = 1.0f;
  int state_ = -1;
  float stateTime_ = 0.0f;
  Vec3 deltaPosition_{0.0f};
  Quat deltaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace party
