#pragma once
#include "platform/net/NetworkView.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

// Writes the nickname of a slot's owner into the text on its own object.
class NomePg : public Component {
 public:
  int NumPg = 1;
  Ref<NetworkView> VistaRete;

  void VisNome();
};

}  // namespace party
