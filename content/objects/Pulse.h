#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace party::content {

// Scales its object from one size to another over a time: bursts grow once, a fuse's spark
// swells and shrinks for as long as it lives.
class Pulse : public Component {
 public:
  Pulse(Vec3 start, Vec3 end, float time, bool loop) : from(start), to(end), seconds(time), repeat(loop) {}

  Vec3 from, to;
  float seconds;
  bool repeat;

  void OnCreate() override;
  void OnFrame() override;

 private:
  float t_ = 0.0f;
};

}  // namespace party::content
