#include <string>

#include "content/levels/LevelBuilders.h"
#include "content/levels/LevelParts.h"
#include "game/match/Multiplayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

constexpr int kTilesPerSide = 10;
constexpr float kTile = 2.0f;
constexpr float kSide = kTilesPerSide * kTile;
constexpr float kGap = 0.08f;
constexpr float kTileHeight = 0.06f;
// The trigger reaches above and below the thin tile, so a foot on the floor is inside it.
constexpr float kTriggerHeight = 0.6f;

// A paintable tile: the trigger and the look on one object, since painting swaps this
// object's material.
SceneObject& tile(SceneObject& parent, int row, int col, const MaterialPtr& neutral) {
  SceneObject& o = parent.scene().create("Casella" + std::to_string(row * kTilesPerSide + col + 1), &parent);
  o.setTag("Cubo");
  o.transform().localPosition = {(static_cast<float>(col) + 0.5f) * kTile, kTileHeight / 2, (static_cast<float>(row) + 0.5f) * kTile};
  o.transform().localScale = {kTile - kGap, kTileHeight, kTile - kGap};
  o.add<BoxCollider>(Vec3(1, kTriggerHeight / kTileHeight, 1)).setTrigger(true);
  o.add<MeshRenderer>(PrimitiveMesh::Box, neutral);
  return o;
}

}  // namespace

void buildLevel2Paint(Multiplayer& m, SceneObject& root) {
  // Dark slate under bright tiles, so every slot's paint stands out; candy walls.
  const LevelLook look = levelLook("Colora", {0.2f, 0.22f, 0.28f, 1}, {0.3f, 0.85f, 0.85f, 1}, {0.93f, 0.93f, 0.9f, 1});
  floorSlab(root, {0, 0, 0}, {kSide, 0, kSide}, 0, look.floor);
  wallRing(root, {0, 0, 0}, {kSide, 0, kSide}, 1.2f, look.wall);
  m.Livello2.CasellaNeutraMat = look.accent;
  m.Livello2.Caselle.clear();
  SceneObject& tiles = root.scene().create("Caselle", &root);
  for (int row = 0; row < kTilesPerSide; ++row)
    for (int col = 0; col < kTilesPerSide; ++col) m.Livello2.Caselle.emplace_back(&tile(tiles, row, col, look.accent));
  spawnPoints(root, {Vec3{3, 0, 3}, {kSide - 3, 0, 3}, {3, 0, kSide - 3}, {kSide - 3, 0, kSide - 3}}, {kSide / 2, 0, kSide / 2});
  waypointGrid(root, {3, 0, 3}, {kSide - 3, 0, kSide - 3});
  fallVolume(root, {kSide / 2, -10, kSide / 2}, {80, 2, 80});
  navigationSurface(root);
}

}  // namespace party::content
