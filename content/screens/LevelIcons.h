#pragma once
#include "platform/scene/SceneObject.h"

namespace party::content {

// The picture of a level (0..8) drawn with interface shapes in a 100 x 100 area at the middle
// of parent: crown, maze, painted tiles, drops, bomb, blast, hexagons, ball, walls.
void addLevelIcon(SceneObject& parent, int level);

}  // namespace party::content
