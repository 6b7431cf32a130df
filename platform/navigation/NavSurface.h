#pragma once
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace party {

// The world-space surface of every enabled solid static collider under root (root included),
// on objects switched on below it: a level can be gathered before it is shown.
TriangleMesh gatherStaticSurface(const SceneObject& root);

}  // namespace party
