#pragma once
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/SceneObject.h"

namespace party {
class MeshRenderer;
}

namespace party::content {

// A primitive shape with one look under parent; tilt in degrees about x, y and z.
MeshRenderer& part(SceneObject& parent, const char* name, PrimitiveMesh mesh, const MaterialPtr& look, Vec3 at,
                   Vec3 scale, Vec3 tilt = Vec3(0));

// The joints a pose turns, children of the figure; each limb hangs straight down from its joint.
inline constexpr const char* kLeftShoulder = "SpallaSx";
inline constexpr const char* kRightShoulder = "SpallaDx";
inline constexpr const char* kLeftHip = "AncaSx";
inline constexpr const char* kRightHip = "AncaDx";
inline constexpr float kTorsoHeight = 0.84f;
inline constexpr Vec3 kTorsoScale{0.56f, 0.3f, 0.44f};

// The character shape in a skin's body colour with its accent colour and accessory, under figure
// (facing +z, feet at its origin): a head with eyes, a body, jointed arms and legs. mark: the
// look of the hands and the ring at the feet.
void addFigure(SceneObject& figure, int skin, const MaterialPtr& mark);

// A figure standing for show: no body physics, no network presence.
SceneObject& displayFigure(SceneObject& parent, const std::string& name, int skin, Vec3 at, float yawDegrees);

}  // namespace party::content
