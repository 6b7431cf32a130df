#include "content/replay/ReplayCamera.h"

#include <glm/gtc/quaternion.hpp>

namespace party::content {

namespace {

const Vec3 kFollowOffset{0.0f, 9.0f, -9.0f};

}  // namespace

Camera& makeReplayCamera(Scene& scene) {
  Camera& camera = scene.create("ReplayCamera").add<Camera>();
  camera.main = true;
  camera.depth = 1000.0f;
  return camera;
}

void followFromBehind(Transform& camera, Vec3 avatar) {
  camera.setPosition(avatar + kFollowOffset);
  // Cameras look along +z: the turn that points +z at the avatar.
  camera.setRotation(glm::quatLookAtLH(glm::normalize(-kFollowOffset), Vec3(0, 1, 0)));
}

void lookFreely(Transform& camera, Vec3 at, float pitchDegrees, float yawDegrees) {
  camera.setPosition(at);
  camera.setRotation(eulerDegrees(pitchDegrees, yawDegrees, 0.0f));
}

}  // namespace party::content
