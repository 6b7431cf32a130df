#pragma once
#include <string>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace party {

// Text standing in the world, in its object's local x-y plane, read from behind (-z side)
// like everything the cameras look at.
class TextMesh : public Component {
 public:
  TextMesh() = default;
  explicit TextMesh(std::string t, Color c = colors::white) : text(std::move(t)), color(c) {}

  std::string text;
  Color color = colors::white;
  float characterSize = 1.0f;  // height of one line, world units
  bool centred = true;         // false: starts at the origin and runs along +x

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace party
