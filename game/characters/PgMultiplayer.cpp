/*
 * An avatar without a network view is treated like a remote copy, and empty list entries are
 * skipped.
 */
#include "game/characters/PgMultiplayer.h"

namespace party {

void PgMultiplayer::OnCreate() {
  VistaRete = object().get<NetworkView>();
  if (VistaRete && VistaRete->isMine()) return;
  for (auto& script : ScriptDaIgnorare)
    if (script) script->setEnabled(false);
  for (auto& child : OggettiDaIgnorare)
    if (child) child->setActive(false);
}

}  // namespace party
