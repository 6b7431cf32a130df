#pragma once

namespace party {
class Multiplayer;
class SceneObject;
}

namespace party::content {

// One builder per level: fills the (switched off) root and the level's group of the controller.
void buildLevel0Crown(Multiplayer& m, SceneObject& root);
void buildLevel1Labyrinth(Multiplayer& m, SceneObject& root);
void buildLevel2Paint(Multiplayer& m, SceneObject& root);
void buildLevel3Drops(Multiplayer& m, SceneObject& root);
void buildLevel4Bomb(Multiplayer& m, SceneObject& root);
void buildLevel5Tiles(Multiplayer& m, SceneObject& root);
void buildLevel6Hexagons(Multiplayer& m, SceneObject& root);
void buildLevel7Ball(Multiplayer& m, SceneObject& root);
void buildLevel8Walls(Multiplayer& m, SceneObject& root);

}  // namespace party::content
