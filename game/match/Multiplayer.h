#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/match/AvatarControls.h"
#include "game/match/LevelRules.h"
#include "platform/animation/AnimationController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/net/NetListener.h"
#include "platform/net/NetworkView.h"
#include "platform/net/StateStream.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace party {

class Corona;
class Bomba;
class Pubblicita;
class NetClient;

// The match controller: connection, matchmaking, seating, the match state machine and the
// match-state stream. One per scene, on "Manager2"; every other component finds it there.
// Its methods are spread over several files by duty.
class Multiplayer : public Component, public NetListener, public StreamObserver {
 public:
  struct UI {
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
  struct UI2 {
    std::array<int, 4> PuntTotali{};
    std::array<int, 4> PuntRound{};
    std::array<float, 4> PuntTotaliAnim{};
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
  struct Lv0 {
    Ref<SceneObject> Corona;
    Ref<party::Corona> CoronaScript;
  };
  struct Lv1 {
    int LabRandom = 0;
    std::vector<Ref<SceneObject>> TipiLabirinti;
    std::vector<Ref<SceneObject>> Camera;
  };
  struct Lv2 {
    std::vector<Ref<SceneObject>> Caselle;
    MaterialPtr CasellaNeutraMat;
  };
  struct Lv3 {
    std::vector<std::string> OggettiDroppabili;
    float TempoSpawnOggetto = 0.0f;
    float Xmin = 0.0f, Xmax = 0.0f, Zmin = 0.0f, Zmax = 0.0f;
    int OggettoRandom = 0;
    float Xrandom = 0.0f, Zrandom = 0.0f;
    Vec3 PosizioneRandom{0.0f};
    TemplateRef NumeroPositivo, NumeroNegativo;
  };
  struct Lv4 {
    Ref<SceneObject> Camera;
    int PgBomba = 0;
    Ref<SceneObject> Bomba;
    Ref<party::Bomba> BombaScript;
  };
  struct Lv5 {
    std::vector<Ref<SceneObject>> Mattonelle;
    int BombeAttivabili = 0;
    Ref<SceneObject> Camera;
  };
  struct Lv6 {
    Ref<SceneObject> Camera;
    TemplateRef FxCaduta;
    TemplateRef PianiDiGioco;
    Ref<SceneObject> PianiDiGiocoCreato;
  };
  struct Lv7 {
    Ref<SceneObject> PosizionePalla;
  };
  struct Lv8 {
    Ref<SceneObject> Camera;
    TemplateRef FxCaduta;
    Ref<SceneObject> PosSpawnMuro;
    std::vector<std::string> Muro;
    float TempoSpawnOggetto = 0.0f;
    float TempoSpawn = 0.0f;
    int MuroRandom = 0;
  };
  struct Suoni {
    Ref<SceneObject> GestioneMusica;
    std::vector<ClipPtr> Canzoni;
    std::vector<Ref<AudioSource>> EffettiSonori;
  };
  struct Imp {
    Ref<Slider> SliderMusica, SliderSuoni, SliderGrafica, SliderPing, SliderFPS;
    Ref<SceneObject> TestoPing;
  };
  struct Shopping {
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
  struct Skins {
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
  struct VibrCam {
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

  bool InConnessione = false;
  bool LogIn = false;
  bool RicercaGiocatori = false;
  bool CreaCercaStanza = false;
  bool InStanza = false;
  bool GiocatoriTrovati = false;
  bool PartitaIniziata = false;
  bool SelezioneLivello = false;
  bool IniziaRound = false;
  bool RoundInCorso = false;
  bool CalcoloPunti = false;
  bool PartitaFinita = false;
  bool AdsOroVista = false;
  bool AdsGemmeVista = false;
  TemplateRef SistemaEventi;
  std::string NomePg;
  std::array<Ref<UIText>, 4> NomiPgT;
  int LivelloSelRandom = 0;
  int LivelloSel = 0;

 private:
  int LivelloSelPrec = 0;

 public:
  int LvRound1 = -1, LvRound2 = -1, LvRound3 = -1;

 private:
  bool Timer3 = false, Timer2 = false, Timer1 = false, TImerStart = false;
  bool Sel1 = false, Sel2 = false, Sel3 = false, Sel4 = false, Sel5 = false, Sel6 = false;
  bool SelLiv = false;

 public:
  int NumGiocatoriStanza = 0;
  int NumGiocatore = 0;
  int Pg1 = 0, Pg2 = 0, Pg3 = 0, Pg4 = 0;

  Ref<UIText> Punt1T, Punt2T, Punt3T, Punt4T;
  float TempoAttuale = 0.0f;
  float TempoSelLivello = 0.0f;
  float TempoLivello = 0.0f;
  bool Caduto1 = false, Caduto2 = false, Caduto3 = false, Caduto4 = false;
  bool Bot2 = false, Bot3 = false, Bot4 = false;

  bool Discon1 = false, Discon2 = false, Discon3 = false, Discon4 = false;
  Ref<UIText> TestoTempoLivello;
  std::vector<Ref<SceneObject>> Livelli;
  std::vector<std::string> GuidaLivello;
  UI GraficaMenu;
  UI2 Round;
  std::array<int, 4> PuntAttualiRound{};
  Lv0 Livello0;
  Lv1 Livello1;
  Lv2 Livello2;
  Lv3 Livello3;
  Lv4 Livello4;
  Lv5 Livello5;
  Lv6 Livello6;
  Lv7 Livello7;
  Lv8 Livello8;
  Suoni Audio;
  Imp Impostazioni;
  Shopping Shop;
  Skins Skin;
  VibrCam VibraCam;
  Ref<NetworkView> VistaRete;
  Ref<SceneObject> Pos1, Pos2, Pos3, Pos4;
  Ref<SceneObject> Pg1a, Pg2a, Pg3a, Pg4a;
  Ref<SceneObject> Pg1b, Pg2b, Pg3b, Pg4b;

 private:
  bool IndietroAndroid = false;
  float TempoIndietroAndroid = 0.0f;

 public:
  Ref<Pubblicita> AdsScript;

  // The rules of the nine levels, by level number; the scene gives them.
  std::vector<std::unique_ptr<LevelRules>> levelRules;
  // Levels the owner draws instead of random ones, round by round (practice and tests).
  std::vector<int> forcedLevels;
  // Who takes over an avatar at the start of play and lets go at its end; the scene gives it.
  std::unique_ptr<AvatarControls> avatarControls;

  // Play with friends (MultiplayerFriends.cpp): a private room made, or joined by its code. The
  // match that follows is the one after "Play".
  enum class Friends { None, Create, Join };
  Friends friendsWay = Friends::None;
  std::string friendsNotice;  // why the last create or join failed, for the panel
  bool playWithFriends(Friends way, const std::string& typedCode = {});
  void openToOthers();
  void playWithBots();  // a lone creator's case of "Play"
  // The room's code while in a room reached this way, else empty.
  std::string friendsCode() const;
  void onJoinRoomFailed(int code, const std::string& message) override;

  // Creation and frame dispatch (MultiplayerFrame.cpp).
  void OnCreate() override;
  void OnFrame() override;
  void OnRemove() override;

  // Search and seating (MultiplayerSearch.cpp).
  void CercaGiocatori();
  void FermaRicercaGiocatori();
  void CreaStanza();
  void onConnectedToMaster() override;
  void onJoinedLobby() override;
  void onJoinRandomFailed(int code, const std::string& message) override;
  void onCreateRoomFailed(int code, const std::string& message) override;
  void onJoinedRoom() override;
  void onDisconnected(wire::DisconnectCause cause) override;

  // The match-state stream (MultiplayerStream.cpp).
  void OnStreamTick(StateStream& stream, const TickInfo& info) override;

  // Round end, standings and placement (MultiplayerRoundEnd.cpp, MultiplayerStandings.cpp).
  void RoundFinito();
  void CalcoloPosizioneClassifica();
  void CalcoloPosizionePartitaFinita();

  // Return to the menu (MultiplayerReturn.cpp).
  void RicaricaGioco();

  // Fallen and disconnected players, every physics step (MultiplayerFallen.cpp,
  // MultiplayerDisconnected.cpp).
  void OnPhysicsStep() override;

  // Save file (MultiplayerSave.cpp).
  void Salva();
  void Carica();

  // Settings sliders (MultiplayerSettings.cpp).
  void RegolaMusica();
  void RegolaSuoni();
  void RegolaQualita();
  void RegolaFPS();

  // Shop (MultiplayerShop.cpp).
  void VerificaShop();
  void CompraSkinOro();
  void CompraSkinGemme();

  // Skin gallery (MultiplayerGallery.cpp).
  void ControlloSkinSbloccate();
  void SkinSinistra();
  void SkinDestra();
  void SelezionaSkin();

  // The bomb's next holder after an explosion (game/minigames/AssegnazioneNuovaBomba.cpp).
  void AssegnazioneNuovaBomba();

  // Pause, back key and camera shake (MultiplayerBack.cpp, MultiplayerShake.cpp).
  void OnPause(bool paused) override;
  // Out of the room and the lobby, and the app closed.
  void leaveGame();
  // From the pause panel: out of the room, the match taken down, the menu back
  // (MultiplayerLeave.cpp).
  void leaveMatch();
  void OnAfterFrame() override;
  void VibrazioneCam();

  // Read-only views for tests and the simulator's report.
  const Ref<SceneObject>& avatarOf(int slot) const;
  const Ref<SceneObject>& carrierOf(int slot) const;
  // The phase flags in dispatch order: the first one set names the phase.
  enum class Phase { Menu, Search, Seated, Draw, Countdown, Play, Results, MatchEnd };
  Phase phase() const;
  // "Menu", "Search", "Seated", "Draw", "Countdown", "Play", "Results" or "MatchEnd".
  const char* phaseName() const;
  // A first press of the back key was seen and a second one now would leave the game.
  bool backKeyArmed() const { return IndietroAndroid; }
  // Only the match owner advances the shared timers, draws, spawns the shared objects and ranks:
  // the client whose copy of the controller's network view is its own.
  bool matchOwner() const;

  // Round rules the levels share (MultiplayerRoundRules.cpp). A slot is out when its fall flag is set.
  bool isOut(int slot) const;
  void setOut(int slot);
  void allOut();
  // An avatar went into a fall volume: the owner sets it out. Every client keeps what it saw, for
  // the moment it becomes the owner of a round nobody was judging (see onMasterSwitched).
  void fellOff(int slot);
  void onMasterSwitched(int newMasterNumber) override;
  // Every slot still in scores one point.
  void survivorTick();
  // With exactly three out, the last one is set out with two points more.
  void lastOutRule();
  // The round timer counting down to 0 on the owner, with the timer and score texts.
  void timerRoutine();
  void scoreTexts();
  bool timeIsOut() const;
  bool everyoneOut() const;
  // A shared object spawned through the networking service (the owner's levels).
  SceneObject* spawnShared(const std::string& templateName, const Vec3& position, const Quat& rotation);

 private:
  // Never null: a client without a network holds its silent form.
  NetClient* net() const;
  void searchBranch();
  void seatedBranch();
  void drawBranch();
  void countdownBranch();
  void playBranch();
  void resultsBranch();
  void matchEndBranch();
  void rewardCountUps();
  void drawLevel();
  int drawnLevel();
  void iconAnimation();
  bool iconStep(bool& done, float after);
  void highlight(int icon);
  void greyIcons();
  void startCountdown();
  void startPlay();
  void playingInterface();
  void scoreBoxes();
  void leaveResults();
  void cheer(int slot, bool won);
  void parkOnSeat(int slot);
  void moveToSpawn(int slot);
  void removeFallingItems();
  void hideRoundInterface();
  void stopAvatars();
  void resetMatchValues();
  void restoreLevels();
  LevelRules* rules() const;
  void playEffect(std::size_t index);
  void lookUpAvatars();
  void seatTable(int count);
  void seatIndicators(int count);
  void playersFound(const char* status);
  void botFill();
  void pingDisplay();
  bool spawnOwnAvatar();
  static Ref<SceneObject> Multiplayer::*avatarMember(int slot);
  Ref<SceneObject>& avatarField(int slot);
  int seatOf(int slot) const;
  const Ref<SceneObject>& seatObject(int slot) const;
  void CompraSkin(int& saldo, const Ref<UIText>& testoSaldo, int prezzo, bool& giaPresa, const Ref<SceneObject>& avviso);
  void MostraSkinDavanti();
  void backKey();
  void cameraShake();
  void holdFallen();
  void spectate();
  bool seatLeft(int slot) const;
  void markDisconnected();
  bool placeFriends();
  void friendsFailed(std::string notice);
  bool ownerLeftDraw() const;
  void clearFallFlags();
  void judgeSeenFalls();
  std::string typedCode_;
  std::array<bool, 4> fallsSeen_{};  // by slot - 1, this round, whoever owned the match
  float seenFallsDue_ = 0.0f;        // seconds of play until a new owner judges them
  float drawTimer_ = 0.0f;  // the owner's TempoSelLivello as this client's draw began
};

}  // namespace party
