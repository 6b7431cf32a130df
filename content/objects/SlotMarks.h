#pragma once
#include <array>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {
class App;
class MeshRenderer;
}

namespace party::content {

// Shows the mark of the slot whose colour a renderer wears (its shape), so the owner of a
// coloured object is told by shape as well as by hue.
class SlotMarks : public Component {
 public:
  Ref<MeshRenderer> look;
  std::array<MaterialPtr, 4> colours;
  std::array<Ref<SceneObject>, 4> marks;

  void OnFrame() override;
};

// The painted-tile looks of the four slots, one set per App: a tile's painter is told by which
// of these it shows.
std::array<MaterialPtr, 4> paintMaterials(App& app);

// A flat mark of the slot's shape (circle, square, triangle, diamond) lying in the x-z plane
// of a new child of parent, size across, a triangle pointing to +z; tilt in degrees.
SceneObject& slotShapeMark(SceneObject& parent, int slot, const MaterialPtr& look, Vec3 at, float size,
                           float thickness, Vec3 tilt = Vec3(0));

}  // namespace party::content
