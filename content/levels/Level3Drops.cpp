#include "content/levels/LevelBuilders.h"
#include "content/levels/LevelParts.h"
#include "content/objects/Drops.h"
#include "game/match/Multiplayer.h"

namespace party::content {
namespace {

constexpr float kSide = 24.0f;
// Items fall inside this margin from the walls, so none lands out of reach.
constexpr float kDropMargin = 2.0f;

}  // namespace

void buildLevel3Drops(Multiplayer& m, SceneObject& root) {
  // A golden beach with coral walls and turquoise stripes.
  const LevelLook look = levelLook("Drop", {0.88f, 0.62f, 0.3f, 1}, {0.95f, 0.42f, 0.35f, 1}, {0.2f, 0.8f, 0.8f, 1});
  floorSlab(root, {0, 0, 0}, {kSide, 0, kSide}, 0, look.floor);
  wallRing(root, {0, 0, 0}, {kSide, 0, kSide}, 1.5f, look.wall);
  // Sky-blue stripes across the sand.
  for (float z : {6.0f, 12.0f, 18.0f})
    decoration(root, "Striscia", {kSide / 2, 0.01f, z}, {kSide, 0.02f, 0.4f}, PrimitiveMesh::Box, look.accent);
  // Items appear at world (x, 5.5, z): the field in world coordinates, the floor at world y = 0.
  const Vec3 origin = root.transform().position();
  m.levelParts().Livello3.Xmin = origin.x + kDropMargin;
  m.levelParts().Livello3.Xmax = origin.x + kSide - kDropMargin;
  m.levelParts().Livello3.Zmin = origin.z + kDropMargin;
  m.levelParts().Livello3.Zmax = origin.z + kSide - kDropMargin;
  m.levelParts().Livello3.OggettiDroppabili.assign(kDropTemplates.begin(), kDropTemplates.end());
  spawnPoints(root, {Vec3{5, 0, 5}, {kSide - 5, 0, 5}, {5, 0, kSide - 5}, {kSide - 5, 0, kSide - 5}},
              {kSide / 2, 0, kSide / 2});
  fallVolume(root, {kSide / 2, -10, kSide / 2}, {80, 2, 80});
  navigationSurface(root);
}

}  // namespace party::content
