#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/match/Slot.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace party {

// The match controller's interface, sound and menus: handles into the scene and what only this
// client shows or keeps (its coins, gems and skins), apart from the rules' state.
struct MatchMenuUi {
  std::vector<Ref<UIImage>> Lv;
  std::vector<Ref<SceneObject>> LvFatti;
  Ref<UIText> TempoRicercaGiocatori;
  Ref<UIText> TempoCooldownLivelli;
  Ref<UIText> TempoColldownStart;
  Ref<UIText> GuidaLivello;
  Ref<SceneObject> ErroreConnessione;
  Ref<AnimationController> Pg1Loggato;
  Ref<AnimationController> Pg2Trovato, Pg3Trovato, Pg4Trovato;
  Ref<SceneObject> CameraUI;
  Ref<SceneObject> LuceMenu;
  Ref<SceneObject> FxMenu;
};
struct MatchRoundUi {
  std::array<Ref<UIText>, 4> PuntRoundT;
  std::array<Ref<UIText>, 4> PuntT;
  std::array<Ref<UIText>, 4> PosPgPartitaTerminata;
  Ref<UIText> Posizione;
  int SoldiPartita = 0;
  float SoldiTotAnim = 0.0f;
  Ref<UIText> SoldiRoundFinito;
  Ref<UIText> SoldiTotRoundFinito;
  float GemmeTotAnim = 0.0f;
  Ref<UIText> GemmeTotRoundFinito;
};
struct MatchAudio {
  Ref<SceneObject> GestioneMusica;
  std::vector<ClipPtr> Canzoni;
  std::vector<Ref<AudioSource>> EffettiSonori;
};
struct MatchSettingsUi {
  Ref<Slider> SliderMusica, SliderSuoni, SliderGrafica, SliderPing, SliderFPS;
  Ref<SceneObject> TestoPing;
};
struct MatchShop {
  Ref<SceneObject> PgSkin;
  int SoldiTotali = 0;
  int GemmeTotali = 0;
  Ref<UIText> SoldiTotT, GemmeTotT;
  Ref<Button> BottoneCompraOro, BottoneCompraGemme;
  int SkinSbloccata = 0;
  std::vector<Ref<SceneObject>> FxForziere;
  std::vector<bool> SkinSbloccate = std::vector<bool>(27, false);
  std::vector<Ref<SceneObject>> Skin;
  std::vector<std::string> NomiSkin;
  Ref<UIText> NomeSkinSbloccata;
  Ref<SceneObject> AvvisoOro, AvvisoGemme;
  bool SkinOroGiaPresa = false;
  bool SkinGemmeGiaPresa = false;
};
struct MatchSkins {
  std::vector<Ref<SceneObject>> PgSkin;
  std::vector<Ref<SceneObject>> PgMenuPrincipale;
  std::vector<Ref<MeshRenderer>> PgSkinMat;
  int SkinSel = 0;
  int NumSkin = 0;
  Ref<UIText> NomeSkin, SkinSbloccateTesto;
  int SkinSbloccateTot = 0;
  Ref<Button> SkinSinistra, SkinDestra, SelezionaSkin;
  MaterialPtr MateSkinSbloccata;
};
struct CameraShake {
  bool Vibra = false;
  float TempoRitardoVibraCam = 0.0f;
  float Forza = 0.0f;
  float Durata = 0.0f;
  float Riduzione = 0.0f;
  float TempoAttuale = 0.0f;
  float DurataIniziale = 0.0f;
  Ref<SceneObject> Cam;
  Vec3 PosCam1{0.0f};
};

// What the scene's builders hand the match controller and its screens read: every interface
// group under the game's names, and the seats and avatars the round moves. A client without a
// window holds the same handles, resolving to nothing.
struct MatchInterface {
  TemplateRef SistemaEventi;
  std::array<Ref<UIText>, 4> NomiPgT;
  PerSlot<Ref<UIText>> PuntT;  // Punt1T..Punt4T: the score boxes of play
  Ref<UIText> TestoTempoLivello;
  std::vector<Ref<SceneObject>> Livelli;
  std::vector<std::string> GuidaLivello;
  MatchMenuUi GraficaMenu;
  MatchRoundUi Round;
  MatchAudio Audio;
  MatchSettingsUi Impostazioni;
  MatchShop Shop;
  MatchSkins Skin;
  CameraShake VibraCam;
  PerSlot<Ref<SceneObject>> Pos;
  PerSlot<Ref<SceneObject>> Pga;  // Pg1a..Pg4a: the avatars
  PerSlot<Ref<SceneObject>> Pgb;  // Pg1b..Pg4b: the avatars' camera carriers
};

}  // namespace party
