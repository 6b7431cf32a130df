/*
 * Builds characters from primitive meshes as a tree of scene objects. displayFigure places a root
 * and calls addFigure, which fills it through two helpers: part adds a shape, joint an empty pivot
 * for a limb to hang from. Positions are local to the parent, so moving or turning a figure or a
 * joint carries along what is under it.
 */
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

// A limb hangs from a pivot at its joint, so a pose turns the pivot.
SceneObject& joint(SceneObject& figure, const char* name, Vec3 at) {
  SceneObject& o = figure.scene().create(name, &figure);
  o.transform().localPosition = at;
  return o;
}

void addFigure(SceneObject& figure, int skin, const MaterialPtr& mark) {
  // Body and accent come from makeMaterial on each call, while the eye materials below come from
  // the App's shared table.
  const MaterialPtr body = makeMaterial("Skin" + std::to_string(skin), skinColor(skin));
  const MaterialPtr accent = makeMaterial("Accento" + std::to_string(skin), skinLook(skin).accent);
  const MaterialPtr white = sharedMaterial(figure.scene().app(), "Occhio", {0.97f, 0.97f, 0.97f, 1});
  const MaterialPtr dark = sharedMaterial(figure.scene().app(), "Pupilla", {0.08f, 0.08f, 0.1f, 1});
  part(figure, "Corpo", PrimitiveMesh::Capsule, body, {0, kTorsoHeight, 0}, kTorsoScale);
  // Shorts in the skin's accent colour: a second colour that still reads on the far cameras.
  part(figure, "Pantaloncini", PrimitiveMesh::Cylinder, accent, {0, 0.58f, 0}, {0.5f, 0.09f, 0.4f});
  part(figure, "Testa", PrimitiveMesh::Sphere, body, {0, kHeadHeight, 0}, Vec3(kHeadSize));
  // One pass per side. The figure faces +z with y up, so its left is at +x and side -1 takes the
  // right-hand joints.
  for (float side : {-1.0f, 1.0f}) {
    part(figure, "Occhio", PrimitiveMesh::Sphere, white, {side * 0.1f, kHeadHeight + 0.05f, 0.2f}, Vec3(0.14f));
    // Set 0.06 further forward than the white, which is twice its size and would swallow it at the
    // same centre.
    part(figure, "Pupilla", PrimitiveMesh::Sphere, dark, {side * 0.1f, kHeadHeight + 0.05f, 0.26f}, Vec3(0.07f));
    SceneObject& shoulder = joint(figure, side < 0 ? kRightShoulder : kLeftShoulder, {side * 0.33f, 1.02f, 0});
    part(shoulder, "Braccio", PrimitiveMesh::Capsule, body, {0, -0.2f, 0}, {0.16f, 0.22f, 0.16f});
    // Measured from the shoulder, not the feet: with the arm unturned the hand is at 1.02 - 0.44 =
    // 0.58. Mesh scales are set on the parts, never on the joint, so they don't distort these
    // offsets.
    part(shoulder, "Mano", PrimitiveMesh::Sphere, mark, {0, -0.44f, 0}, Vec3(0.18f));
    SceneObject& hip = joint(figure, side < 0 ? kRightHip : kLeftHip, {side * 0.14f, 0.52f, 0});
    part(hip, "Gamba", PrimitiveMesh::Capsule, body, {0, -0.24f, 0}, {0.19f, 0.24f, 0.19f});
    part(hip, "Scarpa", PrimitiveMesh::Sphere, dark, {0, -0.46f, 0.05f}, {0.22f, 0.12f, 0.3f});
  }
  part(figure, "Base", PrimitiveMesh::Cylinder, mark, {0, 0.03f, 0}, {0.9f, 0.03f, 0.9f});
  addSkinAccessory(figure, skin);
}

SceneObject& displayFigure(SceneObject& parent, const std::string& name, int skin, Vec3 at, float yawDegrees) {
  // Figures made here in one App share this mark, so changing it would alter the hands and foot
  // rings of all of them.
  const MaterialPtr mark = sharedMaterial(parent.scene().app(), "Segno", {0.2f, 0.2f, 0.24f, 1});
  SceneObject& o = parent.scene().create(name, &parent);
  o.transform().localPosition = at;
  o.transform().localRotation = eulerDegrees(0, yawDegrees, 0);
  addFigure(o, skin, mark);
  return o;
}

}  // namespace party::content
