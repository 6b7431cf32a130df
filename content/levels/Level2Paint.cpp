#include <array>
#include <string>

#include "content/art/Palette.h"
#include "content/art/SharedMaterials.h"
#include "content/objects/SlotMarks.h"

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

// The painter's shape over a painted tile, beside it rather than under it: the tile is scaled flat.
void paintMarks(SceneObject& tiles, SceneObject& tile, const std::array<MaterialPtr, 4>& paints) {
  auto& marks = tile.add<SlotMarks>();
  marks.look = tile.get<MeshRenderer>();
  marks.colours = paints;
  for (int slot = 1; slot <= 4; ++slot) {
    const MaterialPtr ink =
        sharedMaterial(tile.scene().app(), "SegnoCasella" + std::to_string(slot), inkOn(slotColor(slot)));
    SceneObject& mark = slotShapeMark(tiles, slot, ink, tile.transform().localPosition + Vec3(0, kTileHeight / 2, 0),
                                      kTile * 0.5f, 0.02f);
    mark.setActive(false);
    marks.marks[static_cast<std::size_t>(slot - 1)] = &mark;
  }
}

// A paintable tile: the trigger and the look on one object, since painting swaps this
// object's material.
SceneObject& tile(SceneObject& parent, int row, int col, const MaterialPtr& neutral) {
  SceneObject& o = parent.scene().create("Casella" + std::to_string(row * kTilesPerSide + col + 1), &parent);
  o.setTag("Cubo");
  o.transform().localPosition = {(static_cast<float>(col) + 0.5f) * kTile, kTileHeight / 2,
                                 (static_cast<float>(row) + 0.5f) * kTile};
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
  m.levelParts().Livello2.CasellaNeutraMat = look.accent;
  m.levelParts().Livello2.Caselle.clear();
  SceneObject& tiles = root.scene().create("Caselle", &root);
  const auto paints = paintMaterials(root.scene().app());
  for (int row = 0; row < kTilesPerSide; ++row)
    for (int col = 0; col < kTilesPerSide; ++col) {
      SceneObject& t = tile(tiles, row, col, look.accent);
      paintMarks(tiles, t, paints);
      m.levelParts().Livello2.Caselle.emplace_back(&t);
    }
  spawnPoints(root, {Vec3{3, 0, 3}, {kSide - 3, 0, 3}, {3, 0, kSide - 3}, {kSide - 3, 0, kSide - 3}},
              {kSide / 2, 0, kSide / 2});
  waypointGrid(root, {3, 0, 3}, {kSide - 3, 0, kSide - 3});
  fallVolume(root, {kSide / 2, -10, kSide / 2}, {80, 2, 80});
  navigationSurface(root);
}

}  // namespace party::content
