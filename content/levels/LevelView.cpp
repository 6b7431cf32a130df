/*
 * Switches one level on alone, hides the menu and places a new camera from the level's measured
 * bounds. The levels must be built first, since the roots and labyrinth variants are read from the
 * controller.
 */
#include "content/levels/LevelView.h"

#include <glm/common.hpp>

#include "content/levels/Levels.h"
#include "game/match/Multiplayer.h"
#include "platform/base/Check.h"
#include "platform/navigation/NavSurface.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

struct Bounds {
  // Starts inside out so that the first vertex replaces both corners.
  Vec3 min{1e9f}, max{-1e9f};
};

Bounds boundsOf(const SceneObject& level) {
  Bounds b;
  for (const Vec3& v : gatherStaticSurface(level).vertices) {
    b.min = glm::min(b.min, v);
    b.max = glm::max(b.max, v);
  }
  return b;
}

}  // namespace

void showLevel(Multiplayer& m, int level) {
  check(level >= 0 && level < kLevelCount, "a level number is 0 to 8");
  for (const auto& root : m.interface().Livelli) root->setActive(false);
  for (std::size_t k = 0; k < m.levelParts().Livello1.TipiLabirinti.size(); ++k)
    m.levelParts().Livello1.TipiLabirinti[k]->setActive(k == 0);
  SceneObject& root = *m.interface().Livelli[static_cast<std::size_t>(level)];
  root.setActive(true);
  if (SceneObject* menu = m.scene().find("Canvas")) menu->setActive(false);
  if (m.interface().GraficaMenu.CameraUI) m.interface().GraficaMenu.CameraUI->setActive(false);

  // The labyrinth is measured by its first variant, the one switched on above.
  const Bounds b = boundsOf(level == 1 ? *m.levelParts().Livello1.TipiLabirinti.front() : root);
  const Vec3 centre = (b.min + b.max) / 2.0f;
  const float reach = glm::max(b.max.x - b.min.x, b.max.z - b.min.z);
  SceneObject& view = m.scene().create("VistaLivello");
  // A reach of 20 puts the camera 15 up and 17 back towards -z, which the 40 degree pitch aims
  // near the centre.
  view.transform().localPosition = centre + Vec3(0, 0.75f * reach, -0.85f * reach);
  view.transform().localRotation = eulerDegrees(40, 0, 0);
  auto& camera = view.add<Camera>();
  camera.main = true;
  // Above the spectator cameras' depth of 2.
  camera.depth = 10;
}

}  // namespace party::content
