#pragma once
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace party {

// The sun: light along its object's forward axis, plus the ambient light of the whole scene.
// The first live one is used.
class Light : public Component {
 public:
  Color color = colors::white;
  float intensity = 1.0f;
  Color ambient{0.42f, 0.45f, 0.5f, 1.0f};
  bool shadows = true;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace party
