/*
 * Registers the spawnable templates and the contact sounds on the match's scene, then gives the
 * level parts their references to the ones they name.
 */
#include "content/objects/SpawnedObjects.h"

#include <string>

#include "content/objects/ContactSounds.h"
#include "content/objects/Drops.h"
#include "content/objects/Effects.h"
#include "content/objects/TileExplosion.h"
#include "content/objects/Walls.h"
#include "game/match/Multiplayer.h"
#include "platform/scene/Scene.h"

namespace party::content {

void addSpawnedObjects(Multiplayer& m) {
  Scene& s = m.scene();
  addDropTemplates(s);
  addTileExplosionTemplate(s);
  addWallTemplates(s);
  addEffectTemplates(s);
  addContactSounds(m);
  m.levelParts().Livello3.NumeroPositivo = s.templateRef(kNumeroPositivo);
  m.levelParts().Livello3.NumeroNegativo = s.templateRef(kNumeroNegativo);
  // Levels 6 and 8 refer to one template by name; keep this after addEffectTemplates, which
  // registers the effects.
  m.levelParts().Livello6.FxCaduta = s.templateRef(kFxCaduta);
  m.levelParts().Livello8.FxCaduta = s.templateRef(kFxCaduta);
}

}  // namespace party::content
