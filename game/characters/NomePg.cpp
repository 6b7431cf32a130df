/*
 * Finds the avatar by its slot tag and copies its owner's nickname; without an avatar or network
 * view the text stays unchanged.
 */
#include "game/characters/NomePg.h"

#include <string>

#include "platform/scene/Scene.h"
#include "platform/ui/UIText.h"

namespace party {

void NomePg::VisNome() {
  SceneObject* avatar = scene().findWithTag("Pg" + std::to_string(NumPg));
  VistaRete = avatar ? avatar->get<NetworkView>() : nullptr;
  if (!VistaRete) return;
  if (auto* text = object().get<UIText>()) text->text = VistaRete->ownerNickname();
}

}  // namespace party
