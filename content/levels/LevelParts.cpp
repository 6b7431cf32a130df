/*
 * Builds the pieces of a level as child objects of the parent it is given. Floors and ring walls
 * go through solidBox, which puts the collider on its own object and hands the visible mesh to
 * decoration. Spawn points and waypoints are plain markers that differ in name, position and yaw,
 * and fall volumes are tagged trigger boxes. The navigation helpers attach a LevelSurface, which
 * asks for the navmesh when the object is enabled.
 */
#include "content/levels/LevelParts.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "content/levels/LevelSurface.h"
#include "platform/app/App.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party::content {
namespace {

constexpr float kWallThickness = 0.6f;
// Spectator views draw over the avatars' follow cameras.
constexpr float kSpectatorDepth = 2.0f;

}  // namespace

SceneObject& solidBox(SceneObject& parent, const std::string& name, Vec3 centre, Vec3 size, const MaterialPtr& look) {
  SceneObject& o = parent.scene().create(name, &parent);
  o.transform().localPosition = centre;
  o.add<BoxCollider>(size);
  // The size is applied as scale on this child, so the solid's own transform stays unscaled for
  // whatever is parented to it.
  decoration(o, "Mesh", Vec3(0), size, PrimitiveMesh::Box, look);
  return o;
}

SceneObject& decoration(SceneObject& parent, const std::string& name, Vec3 centre, Vec3 size, PrimitiveMesh mesh,
                        const MaterialPtr& look) {
  SceneObject& o = parent.scene().create(name, &parent);
  o.transform().localPosition = centre;
  o.transform().localScale = size;
  o.add<MeshRenderer>(mesh, look);
  return o;
}

SceneObject& floorSlab(SceneObject& parent, Vec3 min, Vec3 max, float top, const MaterialPtr& look) {
  constexpr float kThickness = 0.5f;
  // The centre lies half a thickness below the walking surface: top 0 gives y -0.25 and a slab
  // from -0.5 up to 0.
  const Vec3 centre{(min.x + max.x) / 2, top - kThickness / 2, (min.z + max.z) / 2};
  return solidBox(parent, "Pavimento", centre, {max.x - min.x, kThickness, max.z - min.z}, look);
}

void wallRing(SceneObject& parent, Vec3 min, Vec3 max, float height, const MaterialPtr& look) {
  const float t = kWallThickness;
  const float cx = (min.x + max.x) / 2, cz = (min.z + max.z) / 2;
  // Only the south and north walls get the extra thickness at both ends, which fills the corners.
  // For x from -10 to 10 they are 21.2 long, while the other two span just the depth.
  const float w = max.x - min.x + 2 * t, d = max.z - min.z;
  solidBox(parent, "MuroSud", {cx, height / 2, min.z - t / 2}, {w, height, t}, look);
  solidBox(parent, "MuroNord", {cx, height / 2, max.z + t / 2}, {w, height, t}, look);
  solidBox(parent, "MuroOvest", {min.x - t / 2, height / 2, cz}, {t, height, d}, look);
  solidBox(parent, "MuroEst", {max.x + t / 2, height / 2, cz}, {t, height, d}, look);
}

SceneObject& marker(SceneObject& parent, const std::string& name, Vec3 at, float yawDegrees) {
  SceneObject& o = parent.scene().create(name, &parent);
  o.transform().localPosition = at;
  o.transform().localRotation = eulerDegrees(0, yawDegrees, 0);
  return o;
}

void spawnPoints(SceneObject& parent, const std::array<Vec3, 4>& at, Vec3 lookAt) {
  for (std::size_t k = 0; k < at.size(); ++k) {
    const Vec3 d = lookAt - at[k];
    // Yaw 0 faces +z and 90 faces +x, hence x before z in atan2. From (-4.5, 0, 16) towards (0, 0,
    // 60) it is about 5.8 degrees; a height difference is ignored.
    const float yaw = glm::degrees(std::atan2(d.x, d.z));
    marker(parent, "Spawn" + std::to_string(k + 1), at[k], yaw);
  }
}

void waypoints(SceneObject& parent, const std::vector<Vec3>& at, int first) {
  // A second call under the same parent needs a first past the numbers already used, or names
  // repeat.
  for (std::size_t i = 0; i < at.size(); ++i) marker(parent, "PosBot" + std::to_string(first + static_cast<int>(i)), at[i]);
}

void waypointGrid(SceneObject& parent, Vec3 min, Vec3 max, float y) {
  std::vector<Vec3> at;
  // Row by row along z, three points along x in each, so PosBot4 is the centre.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      at.emplace_back(glm::mix(min.x, max.x, col / 2.0f), y, glm::mix(min.z, max.z, row / 2.0f));
  waypoints(parent, at);
}

SceneObject& triggerBox(SceneObject& parent, const std::string& name, const std::string& tag, Vec3 centre, Vec3 size) {
  SceneObject& o = parent.scene().create(name, &parent);
  o.setTag(tag);
  o.transform().localPosition = centre;
  o.add<BoxCollider>(size).setTrigger(true);
  return o;
}

SceneObject& fallVolume(SceneObject& parent, Vec3 centre, Vec3 size) {
  return triggerBox(parent, "CollisoreCaduta", "CollisoreCaduta", centre, size);
}

SceneObject& spectatorCamera(SceneObject& parent, Vec3 at, float pitchDegrees, float yawDegrees) {
  SceneObject& o = parent.scene().create("Camera", &parent);
  o.transform().localPosition = at;
  o.transform().localRotation = eulerDegrees(pitchDegrees, yawDegrees, 0);
  auto& camera = o.add<Camera>();
  camera.main = true;
  camera.depth = kSpectatorDepth;
  o.setActive(false);
  return o;
}

void navigationSurface(SceneObject& object) {
  object.add<LevelSurface>();
}

void navigationSurfaceAhead(SceneObject& object) {
  // The attached surface still prepares the object on each enable; the call below only adds an
  // early start.
  navigationSurface(object);
  if (!object.scene().hasApp()) return;
  if (Navigation* navigation = object.scene().app().find<Navigation>()) navigation->prepare(object);
}

LevelLook levelLook(const std::string& level, Color floor, Color wall, Color accent) {
  // The level name prefixes the material names: "Muri" gives "MuriPavimento", "MuriMuri" and
  // "MuriDettagli".
  return {makeMaterial(level + "Pavimento", floor), makeMaterial(level + "Muri", wall),
          makeMaterial(level + "Dettagli", accent)};
}

}  // namespace party::content
