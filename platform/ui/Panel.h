#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/scene/Ref.h"

namespace party {

// A part of the interface shown while a bool parameter of an animation controller is true:
// it slides in from offset and/or fades in as the parameter's shown weight rises, and takes
// presses only once fully shown.
class Panel : public Component {
 public:
  Panel() = default;
  Panel(AnimationController* c, std::string parameterName, glm::vec2 slideFrom = {0.0f, 0.0f}, bool fadeIn = true)
      : controller(c), parameter(std::move(parameterName)), slide(slideFrom), fade(fadeIn) {}

  Ref<AnimationController> controller;
  std::string parameter;
  glm::vec2 slide{0.0f};  // canvas units from where it rests, when hidden
  bool fade = true;

  // 0 hidden .. 1 shown; 0 without a controller.
  float shown() const;
  float alpha() const { return fade ? shown() : (shown() > 0.0f ? 1.0f : 0.0f); }
  glm::vec2 offset() const { return slide * (1.0f - shown()); }
  bool interactive() const { return shown() >= 1.0f; }
};

}  // namespace party
