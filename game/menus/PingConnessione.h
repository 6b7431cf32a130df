#pragma once
#include <cstdint>

#include "platform/render/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIText.h"

namespace party {

// The room service's round trip on the text of its own object, "87 ms", coloured by how good
// it is; refreshed after every frame while the object is shown.
class PingConnessione : public Component {
 public:
  std::int32_t PingMs = 0;
  Ref<UIText> Testo;

  void OnCreate() override;
  void OnAfterFrame() override;
};

// Green up to 60 ms, yellow up to 120 ms, red above.
Color pingColour(std::int32_t ms);

}  // namespace party
