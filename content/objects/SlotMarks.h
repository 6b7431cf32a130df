#pragma once
#include <array>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace party {
class MeshRenderer;
}

namespace party::content {

// Shows the mark of the slot whose colour a renderer wears (one to four white dots), so the
// owner of a coloured object is told by shape as well as by hue.
class SlotMarks : public Component {
 public:
  Ref<MeshRenderer> look;
  std::array<MaterialPtr, 4> colours;
  std::array<Ref<SceneObject>, 4> marks;

  void OnFrame() override;
};

}  // namespace party::content
