#pragma once
#include <vector>

#include "platform/scene/Transform.h"

namespace party {

enum class NavPathStatus {
  None,     // no walkable surface under the start or the end
  Partial,  // the end cannot be reached: the path leads as close as the surface allows
  Complete,
};

struct NavPath {
  NavPathStatus status = NavPathStatus::None;
  std::vector<Vec3> corners;  // from the start, on the surface, to the (reachable) end
};

}  // namespace party
