#include "content/art/SkinFigure.h"

#include "content/art/Palette.h"
#include "content/art/SharedMaterials.h"
#include "game/progress/SkinCatalog.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party::content {

MeshRenderer& part(SceneObject& parent, const char* name, PrimitiveMesh mesh, const MaterialPtr& look, Vec3 at,
                   Vec3 scale, Vec3 tilt) {
  SceneObject& o = parent.scene().create(name, &parent);
  o.transform().localPosition = at;
  o.transform().localScale = scale;
  o.transform().localRotation = eulerDegrees(tilt.x, tilt.y, tilt.z);
  return o.add<MeshRenderer>(mesh, look);
}

void addFigure(SceneObject& figure, int skin, const MaterialPtr& mark) {
  const MaterialPtr body = makeMaterial("Skin" + std::to_string(skin), skinColor(skin));
  part(figure, "Corpo", PrimitiveMesh::Capsule, body, {0, 0.7f, 0}, {0.7f, 0.5f, 0.7f});
  part(figure, "Testa", PrimitiveMesh::Sphere, body, {0, kHeadHeight, 0}, Vec3(kHeadSize));
  part(figure, "Naso", PrimitiveMesh::Box, mark, {0, kHeadHeight, kHeadSize / 2}, {0.12f, 0.12f, 0.15f});
  part(figure, "Base", PrimitiveMesh::Cylinder, mark, {0, 0.03f, 0}, {0.9f, 0.03f, 0.9f});
  addSkinAccessory(figure, skin);
}

SceneObject& displayFigure(SceneObject& parent, const std::string& name, int skin, Vec3 at, float yawDegrees) {
  const MaterialPtr mark = sharedMaterial(parent.scene().app(), "Segno", {0.2f, 0.2f, 0.24f, 1});
  SceneObject& o = parent.scene().create(name, &parent);
  o.transform().localPosition = at;
  o.transform().localRotation = eulerDegrees(0, yawDegrees, 0);
  addFigure(o, skin, mark);
  return o;
}

}  // namespace party::content
