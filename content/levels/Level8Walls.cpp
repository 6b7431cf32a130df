#include "content/levels/LevelBuilders.h"
#include "content/levels/LevelParts.h"
#include "content/levels/TrackingCamera.h"
#include "content/objects/Walls.h"
#include "game/match/Multiplayer.h"

namespace party::content {
namespace {

// The root stands at world z = 234: the floor runs from there (its -z edge, where avatars fall
// off) to the walls' spawn point at its +z end.
constexpr float kWidth = kWallWidth;  // as wide as the walls that sweep it
constexpr float kLength = 60.0f;
// A new wall every 3 s: about 18 units apart at the walls' speed, room to slip through one
// before the next.
constexpr float kWallInterval = 3.0f;

}  // namespace

void buildLevel8Walls(Multiplayer& m, SceneObject& root) {
  // A long asphalt run with orange kerbs and hazard stripes at the falling edge.
  const LevelLook look = levelLook("Muri", {0.22f, 0.22f, 0.26f, 1}, {0.95f, 0.45f, 0.1f, 1}, {1, 0.85f, 0.1f, 1});
  const float half = kWidth / 2;
  floorSlab(root, {-half, 0, 0}, {half, 0, kLength}, 0, look.floor);
  // Low kerbs keep avatars on the run; only the -z edge is open.
  solidBox(root, "Cordolo", {-half - 0.3f, 0.4f, kLength / 2}, {0.6f, 0.8f, kLength}, look.wall);
  solidBox(root, "Cordolo", {half + 0.3f, 0.4f, kLength / 2}, {0.6f, 0.8f, kLength}, look.wall);
  for (float x = -half + 1; x < half; x += 2)
    decoration(root, "Pericolo", {x, 0.01f, 0.5f}, {1, 0.02f, 1}, PrimitiveMesh::Box, look.accent);
  m.levelParts().Livello8.PosSpawnMuro = &marker(root, "PosSpawnMuro", {0, 0, kLength});
  m.levelParts().Livello8.Muro.assign(kWallTemplates.begin(), kWallTemplates.end());
  m.levelParts().Livello8.TempoSpawn = kWallInterval;
  spawnPoints(root, {Vec3{-4.5f, 0, 16}, {-1.5f, 0, 16}, {1.5f, 0, 16}, {4.5f, 0, 16}}, {0, 0, kLength});
  std::vector<Vec3> at;
  for (float z : {8.0f, 22.0f})
    for (float x : {-5.0f, -1.7f, 1.7f, 5.0f}) at.emplace_back(x, 0, z);
  waypoints(root, at);
  // The level's view for everybody during play: from behind the falling edge, up the run, close
  // behind the own avatar so the gaps of the coming walls read.
  SceneObject& view = spectatorCamera(root, {0, 14, -12}, 35, 0);
  view.add<TrackingCamera>();
  m.levelParts().Livello8.Camera = &view;
  fallVolume(root, {0, -4, kLength / 2 - 10}, {60, 2, kLength + 40});
  navigationSurface(root);
}

}  // namespace party::content
