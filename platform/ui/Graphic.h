#pragma once
#include "platform/render/Color.h"
#include "platform/scene/Component.h"

namespace party {

// Anything the interface draws in its object's rectangle. Disabled, it is neither drawn nor
// pressed.
class Graphic : public Component {
 public:
  Color color = colors::white;
  // Whether presses stop here (and go to the nearest press handler on it or above it).
  bool raycastTarget = true;
};

}  // namespace party
