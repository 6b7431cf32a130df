/*
 * Ties each slot's colour to a flat shape, by building the slot materials, building the marks, and
 * showing each frame the mark that goes with the watched renderer's material.
 */
#include "content/objects/SlotMarks.h"

#include <string>

#include "content/art/Palette.h"
#include "content/art/SharedMaterials.h"
#include "content/art/SkinFigure.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"

namespace party::content {

void SlotMarks::OnFrame() {
  if (!look) return;
  // The match is on the material handle, not on its colour values, so colours must hold the same
  // materials the renderer is given; any other look switches all the marks off.
  for (std::size_t k = 0; k < 4; ++k)
    if (marks[k]) marks[k]->setActive(look->material == colours[k]);
}

std::array<MaterialPtr, 4> paintMaterials(App& app) {
  std::array<MaterialPtr, 4> looks;
  // Slots count from 1 and the array from 0: slot 3 gets "Colore3" at index 2.
  for (int slot = 1; slot <= 4; ++slot)
    looks[static_cast<std::size_t>(slot - 1)] = sharedMaterial(app, "Colore" + std::to_string(slot), slotColor(slot));
  return looks;
}

SceneObject& slotShapeMark(SceneObject& parent, int slot, const MaterialPtr& look, Vec3 at, float size,
                           float thickness, Vec3 tilt) {
  SceneObject& mark = parent.scene().create("Forma" + std::to_string(slot), &parent);
  mark.transform().localPosition = at;
  mark.transform().localRotation = eulerDegrees(tilt.x, tilt.y, tilt.z);
  switch (slotShape(slot)) {
    case SlotShape::Circle:
      part(mark, "Cerchio", PrimitiveMesh::Cylinder, look, Vec3(0), {size, thickness / 2, size});
      break;
    case SlotShape::Square:
      part(mark, "Quadrato", PrimitiveMesh::Box, look, Vec3(0), {size * 0.8f, thickness, size * 0.8f});
      break;
    case SlotShape::Triangle:
      part(mark, "Triangolo", PrimitiveMesh::TriPrism, look, Vec3(0), {size, thickness, size * 0.9f});
      break;
    case SlotShape::Diamond:
      // The square's box turned 45 degrees: sides of 0.7 * size give a diagonal of about 0.99 *
      // size, so it spans the asked width.
      part(mark, "Rombo", PrimitiveMesh::Box, look, Vec3(0), {size * 0.7f, thickness, size * 0.7f}, {0, 45, 0});
      break;
  }
  return mark;
}

}  // namespace party::content
