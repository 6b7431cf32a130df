#include <cmath>
#include <string>

#include "content/art/Palette.h"
#include "content/levels/LevelBuilders.h"
#include "content/levels/LevelParts.h"
#include "game/match/Multiplayer.h"

namespace party::content {
namespace {

constexpr float kSide = 24.0f;
constexpr float kWallHeight = 1.5f;
constexpr float kBaseWidth = 6.0f;
constexpr float kBaseDepth = 1.0f;
constexpr int kCircleBars = 22;

}  // namespace

void buildLevel7Ball(Multiplayer& m, SceneObject& root) {
  // A grass pitch with white lines and one base in each slot's colour, one per side.
  const LevelLook look = levelLook("Palla", {0.3f, 0.65f, 0.3f, 1}, {0.9f, 0.9f, 0.92f, 1}, {1, 1, 1, 1});
  floorSlab(root, {0, 0, 0}, {kSide, 0, kSide}, 0, look.floor);
  wallRing(root, {0, 0, 0}, {kSide, 0, kSide}, kWallHeight, look.wall);
  // The centre circle is a line, as on a pitch: a white disc there read as the white ball.
  for (int k = 0; k < kCircleBars; ++k) {
    const float turn = 360.0f / kCircleBars * static_cast<float>(k), a = glm::radians(turn);
    decoration(root, "Centrocampo", Vec3(kSide / 2, 0.015f, kSide / 2) + Vec3(std::sin(a), 0, std::cos(a)) * 2.5f,
               {0.72f, 0.02f, 0.2f}, PrimitiveMesh::Box, look.accent)
        .transform()
        .localRotation = eulerDegrees(0, turn, 0);
  }
  decoration(root, "Linea", {kSide / 2, 0.015f, kSide / 2}, {kSide, 0.02f, 0.2f}, PrimitiveMesh::Box, look.accent);
  decoration(root, "Linea", {kSide / 2, 0.015f, kSide / 2}, {0.2f, 0.02f, kSide}, PrimitiveMesh::Box, look.accent);
  // Each base stands against the middle of a wall, in front of its slot's spawn.
  const float inset = kBaseDepth / 2, mid = kSide / 2, h = kWallHeight / 2;
  const std::array<Vec3, 4> baseAt{
      Vec3{mid, h, inset}, {mid, h, kSide - inset}, {inset, h, mid}, {kSide - inset, h, mid}};
  const std::array<Vec3, 4> baseSize{Vec3{kBaseWidth, kWallHeight, kBaseDepth},
                                     {kBaseWidth, kWallHeight, kBaseDepth},
                                     {kBaseDepth, kWallHeight, kBaseWidth},
                                     {kBaseDepth, kWallHeight, kBaseWidth}};
  for (int k = 0; k < 4; ++k) {
    const auto i = static_cast<std::size_t>(k);
    solidBox(root, "Base" + std::to_string(k + 1), baseAt[i], baseSize[i],
             makeMaterial("Base" + std::to_string(k + 1), slotColor(k + 1)))
        .setTag("Base" + std::to_string(k + 1));
  }
  spawnPoints(root, {Vec3{mid, 0, 4}, {mid, 0, kSide - 4}, {4, 0, mid}, {kSide - 4, 0, mid}}, {mid, 0, mid});
  m.levelParts().Livello7.PosizionePalla = &marker(root, "PosizionePalla", {mid, 1, mid});
  fallVolume(root, {mid, -10, mid}, {80, 2, 80});
  navigationSurface(root);
}

}  // namespace party::content
