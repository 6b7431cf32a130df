#pragma once
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace party::content {

// The replay's own camera: drawn over the game's views and the spectator's, so the labels that
// face the main camera face it while it is on.
Camera& makeReplayCamera(Scene& scene);

// Where the replay's own camera stands to follow an avatar from behind and above, looking at it.
void followFromBehind(Transform& camera, Vec3 avatar);

// The free camera, at a place and turned by pitch and yaw in degrees.
void lookFreely(Transform& camera, Vec3 at, float pitchDegrees, float yawDegrees);

}  // namespace party::content
