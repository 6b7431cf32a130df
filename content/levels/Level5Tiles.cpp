#include <string>

#include "content/levels/LevelBuilders.h"
#include "content/levels/LevelParts.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

constexpr int kTilesPerSide = 8;
constexpr float kTile = 2.5f;
constexpr float kSide = kTilesPerSide * kTile;
constexpr float kGap = 0.06f;
constexpr float kTileHeight = 0.4f;

}  // namespace

// No walls: an avatar that leaves the grid falls.
void buildLevel5Tiles(Multiplayer& m, SceneObject& root) {
  // A teal and ice-white checkerboard over the void.
  const LevelLook look = levelLook("Mattonelle", {0.1f, 0.55f, 0.6f, 1}, {0.9f, 0.95f, 1, 1}, {0.1f, 0.1f, 0.15f, 1});
  m.levelParts().Livello5.Mattonelle.clear();
  SceneObject& grid = root.scene().create("Mattonelle", &root);
  for (int row = 0; row < kTilesPerSide; ++row)
    for (int col = 0; col < kTilesPerSide; ++col) {
      // Explosions land at (tile x, 0.4, tile z): the tiles' tops are at world y = 0.
      const Vec3 at{(static_cast<float>(col) + 0.5f) * kTile, -kTileHeight / 2,
                    (static_cast<float>(row) + 0.5f) * kTile};
      SceneObject& t = solidBox(grid, "Mattonella" + std::to_string(row * kTilesPerSide + col + 1), at,
                                {kTile - kGap, kTileHeight, kTile - kGap}, (row + col) % 2 ? look.wall : look.floor);
      m.levelParts().Livello5.Mattonelle.emplace_back(&t);
    }
  // A dark pit far below, so the edge reads as a drop.
  decoration(root, "Abisso", {kSide / 2, -12, kSide / 2}, {120, 0.1f, 120}, PrimitiveMesh::Box, look.accent);
  spawnPoints(
      root,
      {Vec3{3.75f, 0, 3.75f}, {kSide - 3.75f, 0, 3.75f}, {3.75f, 0, kSide - 3.75f}, {kSide - 3.75f, 0, kSide - 3.75f}},
      {kSide / 2, 0, kSide / 2});
  waypointGrid(root, {3.75f, 0, 3.75f}, {kSide - 3.75f, 0, kSide - 3.75f});
  m.levelParts().Livello5.Camera = &spectatorCamera(root, {kSide / 2, 24, kSide / 2 - 12}, 62, 0);
  fallVolume(root, {kSide / 2, -6, kSide / 2}, {80, 2, 80});
  navigationSurface(root);
}

}  // namespace party::content
