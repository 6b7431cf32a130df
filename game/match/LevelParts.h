#pragma once
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"

namespace party {

class Corona;
class Bomba;

// What each level's rules hold of the scene between frames: its objects, cameras and
// templates, and the draws that only its owner keeps. Its streamed values are in MatchState.
struct Level0Parts {
  Ref<SceneObject> Corona;
  Ref<party::Corona> CoronaScript;
};
struct Level1Parts {
  std::vector<Ref<SceneObject>> TipiLabirinti;
  std::vector<Ref<SceneObject>> Camera;
};
struct Level2Parts {
  std::vector<Ref<SceneObject>> Caselle;
  MaterialPtr CasellaNeutraMat;
};
struct Level3Parts {
  std::vector<std::string> OggettiDroppabili;
  float TempoSpawnOggetto = 0.0f;
  float Xmin = 0.0f, Xmax = 0.0f, Zmin = 0.0f, Zmax = 0.0f;
  int OggettoRandom = 0;
  float Xrandom = 0.0f, Zrandom = 0.0f;
  Vec3 PosizioneRandom{0.0f};
  TemplateRef NumeroPositivo, NumeroNegativo;
};
struct Level4Parts {
  Ref<SceneObject> Camera;
  Ref<SceneObject> Bomba;
  Ref<party::Bomba> BombaScript;
};
struct Level5Parts {
  std::vector<Ref<SceneObject>> Mattonelle;
  int BombeAttivabili = 0;
  Ref<SceneObject> Camera;
};
struct Level6Parts {
  Ref<SceneObject> Camera;
  TemplateRef FxCaduta;
  TemplateRef PianiDiGioco;
  Ref<SceneObject> PianiDiGiocoCreato;
};
struct Level7Parts {
  Ref<SceneObject> PosizionePalla;
};
struct Level8Parts {
  Ref<SceneObject> Camera;
  TemplateRef FxCaduta;
  Ref<SceneObject> PosSpawnMuro;
  std::vector<std::string> Muro;
  float TempoSpawn = 0.0f;
};

// The nine levels' parts under the game's names: the level builders fill them, and each level's
// rules are handed their own level's part to work on.
struct LevelParts {
  Level0Parts Livello0;
  Level1Parts Livello1;
  Level2Parts Livello2;
  Level3Parts Livello3;
  Level4Parts Livello4;
  Level5Parts Livello5;
  Level6Parts Livello6;
  Level7Parts Livello7;
  Level8Parts Livello8;
};

}  // namespace party
