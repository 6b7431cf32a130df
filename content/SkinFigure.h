#pragma once
#include <string>

#include "platform/render/Material.h"
#include "platform/scene/SceneObject.h"

namespace party::content {

// The character shape in a skin's body colour with the skin's accessory, under figure (facing
// +z, feet at its origin). mark: the look of the nose and the ring at the feet.
void addFigure(SceneObject& figure, int skin, const MaterialPtr& mark);

// A figure standing for show: no body physics, no network presence.
SceneObject& displayFigure(SceneObject& parent, const std::string& name, int skin, Vec3 at, float yawDegrees);

}  // namespace party::content
