#include "game/characters/NomePg.h"

#include <string>

#include "platform/scene/Scene.h"
#include "platform/ui/UIText.h"

namespace party {

void NomePg::VisNome() {
  SceneObject* avatar = scene().findWithTag("Pg" + std::to_string(NumPg));
  VistaRete = avatar ? avatar->get<NetworkView>() : nullptr;
  write();
}

// A nickname that arrives after the label was first written still corrects it.
void NomePg::OnAfterFrame() { write(); }

void NomePg::write() {
  if (!VistaRete) return;
  auto* text = object().get<UIText>();
  if (!text) return;
  std::string name = VistaRete->ownerNickname();
  if (text->text != name) text->text = std::move(name);
}

}  // namespace party
