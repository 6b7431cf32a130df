#pragma once
#include <glm/vec2.hpp>

namespace party {

class Scene;
class SceneObject;

// What `party play` shows until the game's own scene is built: a few lit shapes under a
// camera (the capsule walks with the joystick, keys and gamepad), and a panel with a title,
// a button that quits, and a slider.
struct TestScene {
  SceneObject* panel = nullptr;
  SceneObject* button = nullptr;
  SceneObject* title = nullptr;
};

TestScene buildTestScene(Scene& scene);

}  // namespace party
