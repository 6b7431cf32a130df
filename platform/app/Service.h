#pragma once

namespace party {

// A platform service plugged into the App's frame. Each stage is called in the order the
// services were added; a service overrides the stages it takes part in.
class Service {
 public:
  virtual ~Service() = default;
  virtual void pollInput() {}                // step 1
  virtual void serviceNetwork() {}           // step 1, after input
  virtual void stepPhysics(float /*dt*/) {}  // step 2, after OnPhysicsStep: the engine step and its callbacks
  virtual void animate(float /*dt*/) {}      // step 4: animation, root motion, navigation
  virtual void sendTicks() {}                // step 6
  virtual void render() {}                   // step 7, after the removals
};

}  // namespace party
