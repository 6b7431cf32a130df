#pragma once
#include <string>
#include <vector>

#include "platform/animation/AnimationParameters.h"
#include "platform/scene/Transform.h"

namespace party {

// What a template says about its animation: parameters, states, the transitions between them
// and the root displacement each state produces. One graph is shared by every copy.

struct ParameterDecl {
  std::string name{};
  ParameterType type = ParameterType::Bool;
  float initial = 0.0f;
};

// A parameter-weighted share of a state's root motion: the parameter's value times these rates.
struct RootBlend {
  std::string parameter{};
  Vec3 velocity{0.0f};       // local units per second
  float turnDegrees = 0.0f;  // about the up axis, per second
};

struct AnimationState {
  std::string name{};
  float length = 1.0f;  // seconds of one pass at playback speed 1
  bool loop = true;     // a one-shot state holds its last pose, with no root motion, once played
  Vec3 rootVelocity{0.0f};
  float rootTurnDegrees = 0.0f;
  std::vector<RootBlend> blend{};
};

struct Condition {
  enum class Kind { True, False, Trigger, Greater, Less };
  Kind kind = Kind::True;
  std::string parameter{};
  float threshold = 0.0f;  // for Greater and Less
};

struct Transition {
  std::string from{};  // empty: from any other state
  std::string to{};
  std::vector<Condition> when{};  // all must hold; the triggers among them are used up
  bool afterEnd = false;          // waits for one pass of the from state to end
};

struct AnimationGraph {
  std::vector<ParameterDecl> parameters{};
  std::vector<AnimationState> states{};   // the first is the entry state
  std::vector<Transition> transitions{};  // the first that holds is taken
  float fadeSeconds = 0.25f;              // how long a bool's shown weight takes to slide across
  bool moveObject = false;                // the controller moves its object by the root motion itself
};

}  // namespace party
