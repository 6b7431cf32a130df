/*
 * Builds the bomb level under the given root: a walled 24 by 24 floor with four crates, spawn
 * points, a fall volume and a navigation surface. The spectator camera is also handed to the
 * match's level parts.
 */
#include "content/levels/LevelBuilders.h"
#include "content/levels/LevelParts.h"
#include "game/match/Multiplayer.h"

namespace party::content {
namespace {

constexpr float kSide = 24.0f;

}  // namespace

void buildLevel4Bomb(Multiplayer& m, SceneObject& root) {
  // Scorched red ground, charcoal walls, hazard-yellow crates to dodge around.
  const LevelLook look = levelLook("Bomba", {0.55f, 0.2f, 0.15f, 1}, {0.18f, 0.18f, 0.2f, 1}, {1, 0.8f, 0.1f, 1});
  floorSlab(root, {0, 0, 0}, {kSide, 0, kSide}, 0, look.floor);
  wallRing(root, {0, 0, 0}, {kSide, 0, kSide}, 1.5f, look.wall);
  // Centre height 0.75 is half the crate's 1.5, so it rests on the floor. Crates span 6..8 and
  // 16..18 on each axis, clear of the spawns at 3 and 21.
  for (Vec3 at : {Vec3{7, 0.75f, 7}, {17, 0.75f, 7}, {7, 0.75f, 17}, {17, 0.75f, 17}})
    solidBox(root, "Cassa", at, {2, 1.5f, 2}, look.accent);
  spawnPoints(root, {Vec3{3, 0, 3}, {kSide - 3, 0, 3}, {3, 0, kSide - 3}, {kSide - 3, 0, kSide - 3}},
              {kSide / 2, 0, kSide / 2});
  m.levelParts().Livello4.Camera = &spectatorCamera(root, {kSide / 2, 26, kSide / 2 - 12}, 65, 0);
  fallVolume(root, {kSide / 2, -10, kSide / 2}, {80, 2, 80});
  navigationSurface(root);
}

}  // namespace party::content
