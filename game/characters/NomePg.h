#pragma once
#include "platform/net/NetworkView.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace party {

// Writes the nickname of a slot's owner into the text on its own object, and keeps it
// following the owner's later changes of nickname.
class NomePg : public Component {
 public:
  int NumPg = 1;
  Ref<NetworkView> VistaRete;

  void VisNome();
  void OnAfterFrame() override;

 private:
  void write();
};

}  // namespace party
