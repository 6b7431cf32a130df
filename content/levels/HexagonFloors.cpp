#include "content/levels/HexagonFloors.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/levels/LevelParts.h"
#include "content/objects/HexagonTile.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

constexpr float kCorner = 1.2f;     // centre to corner
constexpr float kFill = 0.96f;      // a thin seam between neighbours
constexpr float kThickness = 0.4f;
constexpr int kRings = 4;           // 61 tiles a floor
const float kSqrt3 = std::sqrt(3.0f);

constexpr Color kFloorColours[kHexagonFloors] = {
    {0.95f, 0.3f, 0.45f, 1}, {1, 0.6f, 0.15f, 1}, {0.95f, 0.9f, 0.25f, 1}, {0.45f, 0.85f, 0.35f, 1}};

// Tile centres for hexagons with a corner on the x axis, in axial coordinates.
Vec3 centreOf(int q, int r, float y) {
  return {1.5f * kCorner * static_cast<float>(q), y, kSqrt3 * kCorner * (static_cast<float>(r) + static_cast<float>(q) / 2)};
}

// The prism's corners in the mesh's unit frame: corner radius 0.5, height 1.
std::vector<Vec3> prismCorners() {
  std::vector<Vec3> points;
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 3;
    for (float y : {-0.5f, 0.5f}) points.emplace_back(0.5f * std::cos(a), y, 0.5f * std::sin(a));
  }
  return points;
}

// One hexagon tile of floor band; the look and the solid are on the tile itself, since a
// breaking tile swaps its own material.
SceneObject& hexTile(SceneObject& floor, int band, Vec3 centre, const MaterialPtr& look, const HexagonBreak& breaking) {
  SceneObject& tile = floor.scene().create("Esagono", &floor);
  tile.setTag("Esa" + std::to_string(band + 1));
  tile.setLayer(kHexagonFloorLayer[band]);
  tile.transform().localPosition = centre;
  tile.transform().localScale = {2 * kCorner * kFill, kThickness, 2 * kCorner * kFill};
  tile.add<MeshCollider>(prismCorners());
  tile.add<MeshRenderer>(PrimitiveMesh::HexPrism, look);
  makeBreakingHexagon(tile, breaking);
  return tile;
}

void buildFloor(SceneObject& root, int band, const HexagonBreak& breaking) {
  SceneObject& floor = root.scene().create("Piano" + std::to_string(band + 1), &root);
  const float top = kHexagonFloorTop[band];
  const MaterialPtr look = makeMaterial("Esagono" + std::to_string(band + 1), kFloorColours[band]);
  for (int q = -kRings; q <= kRings; ++q)
    for (int r = std::max(-kRings, -q - kRings); r <= std::min(kRings, -q + kRings); ++r)
      hexTile(floor, band, centreOf(q, r, top - kThickness / 2), look, breaking);
  // Four tiles two rings out, one towards each side.
  waypoints(root, {centreOf(2, -1, top), centreOf(-2, 1, top), centreOf(0, 2, top), centreOf(0, -2, top)}, 4 * band);
}

}  // namespace

TemplateRef addHexagonFloors(Scene& scene) {
  return scene.addTemplate("PianiDiGioco", [breaking = hexagonBreak()](SceneObject& root) {
    for (int band = 0; band < kHexagonFloors; ++band) buildFloor(root, band, breaking);
  });
}

}  // namespace party::content
