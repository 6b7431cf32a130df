#include "content/levels/LevelBuilders.h"
#include "content/levels/LevelParts.h"
#include "game/match/Multiplayer.h"

namespace party::content {
namespace {

// The crown is placed at local (12.5, 1, 12.5): the arena spans 0..25 on x and z around it.
constexpr float kSide = 25.0f;
constexpr float kWallHeight = 1.5f;

}  // namespace

void buildLevel0Crown(Multiplayer&, SceneObject& root) {
  // Royal purple and gold.
  const LevelLook look = levelLook("Corona", {0.42f, 0.26f, 0.62f, 1}, {0.95f, 0.76f, 0.2f, 1}, {0.8f, 0.15f, 0.25f, 1});
  floorSlab(root, {0, 0, 0}, {kSide, 0, kSide}, 0, look.floor);
  wallRing(root, {0, 0, 0}, {kSide, 0, kSide}, kWallHeight, look.wall);
  // A small gold plinth where the crown waits at the start, and gold posts at the corners.
  decoration(root, "Piedistallo", {12.5f, 0.08f, 12.5f}, {2.4f, 0.08f, 2.4f}, PrimitiveMesh::Cylinder, look.wall);
  for (float x : {0.0f, kSide})
    for (float z : {0.0f, kSide}) decoration(root, "Pilastro", {x, 1.25f, z}, {1.2f, 1.25f, 1.2f}, PrimitiveMesh::Cylinder, look.wall);
  spawnPoints(root, {Vec3{4, 0, 4}, {21, 0, 4}, {4, 0, 21}, {21, 0, 21}}, {12.5f, 0, 12.5f});
  waypointGrid(root, {4, 0, 4}, {21, 0, 21});
  fallVolume(root, {12.5f, -10, 12.5f}, {80, 2, 80});
  navigationSurface(root);
}

}  // namespace party::content
