#include "content/levels/HexagonFloors.h"
#include "content/levels/LevelBuilders.h"
#include "content/levels/LevelParts.h"
#include "game/match/Multiplayer.h"

namespace party::content {
namespace {

// Where the floors' copy stands in the level.
constexpr Vec3 kFloorsAt{0, 0, 0.5f};
// The fall effect appears at y = -8, on the fall volume.
constexpr float kFallY = -8.0f;

}  // namespace

void buildLevel6Hexagons(Multiplayer& m, SceneObject& root) {
  m.levelParts().Livello6.PianiDiGioco = addHexagonFloors(root.scene());
  // The first copy, placed as the return to the menu places every later one.
  SceneObject* floors =
      m.levelParts().Livello6.PianiDiGioco.spawn(m.object().transform().position(), Quat(1, 0, 0, 0), &root);
  floors->transform().localPosition = kFloorsAt;
  m.levelParts().Livello6.PianiDiGiocoCreato = floors;
  // A deep blue void under the floors.
  decoration(root, "Abisso", {0, kFallY - 2, 0}, {120, 0.1f, 120}, PrimitiveMesh::Box,
             makeMaterial("EsagoniAbisso", {0.1f, 0.15f, 0.4f, 1}));
  spawnPoints(root, {Vec3{-4.5f, 3.6f, -4.5f}, {4.5f, 3.6f, -4.5f}, {-4.5f, 3.6f, 4.5f}, {4.5f, 3.6f, 4.5f}},
              {0, 3.6f, 0});
  // From the side, level with the floors, so a spectator sees every floor and who is left on it.
  m.levelParts().Livello6.Camera = &spectatorCamera(root, {0, 1, -26}, 6, 0);
  fallVolume(root, {0, kFallY, 0.5f}, {80, 1, 80});
  navigationSurface(root);
}

}  // namespace party::content
