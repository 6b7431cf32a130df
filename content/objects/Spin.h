#pragma once
#include "platform/scene/Component.h"

namespace party::content {

// Turns its object about its own vertical axis and bobs it up and down: a prize on show.
class Spin : public Component {
 public:
  float degreesPerSecond = 90.0f;
  float bob = 0.0f;  // units up and down, once a second

  void OnCreate() override;
  void OnFrame() override;

 private:
  float t_ = 0.0f;
  float baseHeight_ = 0.0f;
};

// Keeps its object flat on the ground right under its parent, whatever the parent's turn or
// height: the shadow that says where a ball in the air will land.
class GroundShadow : public Component {
 public:
  float groundHeight = 0.0f;  // world y of the floor
  float fullWidth = 1.0f;     // when the parent touches the floor; it shrinks as the parent rises

  void OnAfterFrame() override;
};

}  // namespace party::content
