#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/match/AvatarControls.h"
#include "game/match/DrawIcons.h"
#include "game/match/LevelParts.h"
#include "game/match/LevelRules.h"
#include "game/match/MatchInterface.h"
#include "game/match/MatchState.h"
#include "game/match/OwnerClock.h"
#include "game/match/PhaseFlags.h"
#include "game/match/RejoinDuty.h"
#include "game/match/Seats.h"
#include "platform/net/NetListener.h"
#include "platform/net/NetworkView.h"
#include "platform/net/StateStream.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/ui/UIText.h"

namespace party {

class Pubblicita;
class NetClient;

// The match controller: connection, matchmaking, seating, the match state machine and the
// match-state stream. One per scene, on "Manager2"; every other component finds it there.
// Its methods are spread over several files by duty.
class Multiplayer : public Component,
                    public NetListener,
                    public StreamObserver,
                    private PhaseFlags,
                    private MatchInterface,
                    private LevelParts,
                    private Seats {
 public:
  // The groups keep the names the game gives them.
  using Suoni = MatchAudio;
  using Imp = MatchSettingsUi;
  using Shopping = MatchShop;
  using Skins = MatchSkins;
  using VibrCam = CameraShake;

  // The name this player goes by in the room: the signed-in user name, or "unknown" and a number.
  const std::string& playerName() const { return NomePg; }
  // The sign-in chose it, or the network connected under it.
  void playerNamed(std::string name) { NomePg = std::move(name); }

 private:
  std::string NomePg;

  bool Timer3 = false, Timer2 = false, Timer1 = false, TImerStart = false;
  DrawIcons drawIcons_;
  bool SelLiv = false;
  Ref<NetworkView> VistaRete;
  bool IndietroAndroid = false;
  float TempoIndietroAndroid = 0.0f;
  Ref<Pubblicita> AdsScript;

 public:
  // The scene gives the rules of the nine levels, by level number, and who takes over an avatar
  // at the start of play and lets go at its end.
  void giveLevels(std::vector<std::unique_ptr<LevelRules>> rules) { levelRules = std::move(rules); }
  void giveAvatarControls(std::unique_ptr<AvatarControls> controls) { avatarControls = std::move(controls); }
  // The rules of a level by its number; none outside 0..8.
  LevelRules* rulesOf(int level) const;
  // Levels the owner draws instead of random ones, round by round (practice and tests).
  void forceLevels(std::vector<int> levels) { forcedLevels = std::move(levels); }

  // Play with friends (MultiplayerFriends.cpp): a private room made, or joined by its code. The
  // match that follows is the one after "Play".
  enum class Friends { None, Create, Join };
  // Why the last create or join failed, for the panel; empty once the panel has shown it.
  const std::string& friendsFailure() const { return friendsNotice; }
  void friendsFailureSeen() { friendsNotice.clear(); }
  bool playWithFriends(Friends way, const std::string& typedCode = {});
  void openToOthers();
  // Any friend in the room asks by closing it; the match owner fills the empty seats with bots
  // (MultiplayerFriendBots.cpp).
  void playWithBots();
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

  // The rules' state, the 30 values of the stream; it changes only through the operations here.
  const MatchState& state() const { return state_; }
  // A whole state taken from elsewhere: the scene's start values, a screen's preview.
  void adopt(const MatchState& state) { state_ = state; }
  // The phase flags and who sits where, changed by the controller alone; a whole set taken from
  // elsewhere: a screen's preview, a test's set-up.
  const PhaseFlags& flags() const { return *this; }
  void adopt(const PhaseFlags& flags) { static_cast<PhaseFlags&>(*this) = flags; }
  const Seats& seats() const { return *this; }
  void adopt(const Seats& seats) { static_cast<Seats&>(*this) = seats; }
  // The interface handles: the scene's builders fill them, screens read them.
  MatchInterface& interface() { return *this; }
  const MatchInterface& interface() const { return *this; }
  // The levels' scene parts: the level builders fill them, the levels' rules work on them.
  LevelParts& levelParts() { return *this; }
  const LevelParts& levelParts() const { return *this; }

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

  // A slot is out when its fall flag is set (MultiplayerRoundRules.cpp; the rules the levels share
  // are in LevelRules).
  bool isOut(int slot) const;
  void setOut(int slot);
  // The changes other components ask of the match (MultiplayerSlotEvents.cpp); each one tests
  // inside it whether this client may make it.
  // An avatar went into a fall volume: the owner sets it out. Every client keeps what it saw, for
  // the moment it becomes the owner of a round nobody was judging (see onMasterSwitched).
  void fellOff(int slot);
  // An explosion caught the slot: the owner sets it out.
  void slotFalls(int slot);
  // The owner adds the points (negative ones take away) to the slot's round score.
  void slotScores(int slot, int points);
  // A drop taken: every client counts the drops it sees, until the owner's next tick.
  void slotTakesDrop(int slot, int price);
  // The slot reached the finish: the owner sets it out with the whole seconds left as its points.
  void slotArrives(int slot);
  // The slot's player left the room: the owner sets it out, in every round from then on.
  void slotLeaves(int slot);
  void onMasterSwitched(int newMasterNumber) override;

  // Seats kept for players whose line dropped, and the way back to one (RejoinDuty.h).
  void onSeatKept() override { rejoin_.onSeatKept(); }
  void onSeatHeld(int playerNumber) override { rejoin_.onSeatHeld(playerNumber); }
  void onSeatLost(int playerNumber) override { rejoin_.onSeatLost(playerNumber); }
  void onPlayerEntered(const NetPlayer& player) override { rejoin_.onPlayerEntered(player); }
  void onRejoinFailed(int code, const std::string& message) override { rejoin_.onRejoinFailed(code, message); }
  void onSeatWaiting(const std::string& room, int seat) override { rejoin_.onSeatWaiting(room, seat); }
  // A new room refused since this player's identity is seated in a match under way: back to the
  // menu with the reason (and "Rejoin match" when that seat is held). False for any other refusal.
  bool seatedElsewhere(int code) { return rejoin_.seatedElsewhere(code); }
  // A seat of this game waits in a match under way ("Rejoin match" on the menu).
  bool canRejoin() const { return rejoin_.canRejoin(); }
  // That, or the way back under way: nothing else is to be pressed meanwhile.
  bool rejoinPending() const { return rejoin_.rejoinPending(); }
  // Back to that seat: -> the match as it stands, or the menu with a notice.
  void rejoinMatch() { rejoin_.rejoinMatch(); }
  bool seatHeld(int slot) const { return rejoin_.seatHeld(slot); }
  // The seat as kept in the data folder, read again (a replay puts the recorded one there).
  void loadKeptSeat() { rejoin_.loadKeptSeat(); }
  // Seats whose avatar is still in the round, and whether this round's level puts players out.
  int playersStanding() const;
  bool roundPutsPlayersOut() const;

  // The server's own game for one room, set before its first frame (MultiplayerHost.cpp): it
  // enters that room as its host and master, takes no seat, seats the players, brings the bots
  // and runs the owner's half of the match.
  struct HostedRoom {
    std::string gameServer;
    std::string ticket;
  };
  void host(HostedRoom room) { hostedRoom_ = std::move(room); }
  bool hosting() const { return !hostedRoom_.ticket.empty(); }
  // A host whose room is gone or empty with no match under way: nothing is left for it to do.
  bool hostEnded() const { return hostEnded_; }
  // The rules of the level in play; none while no level is drawn.
  LevelRules* rules() const { return rulesOf(state_.LivelloSel); }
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
  void payAdRewards();
  void drawLevel();
  int drawnLevel();
  void iconAnimation();
  void startCountdown();
  void startPlay();
  void playingInterface(const LevelRules& level);
  void scoreBoxes();
  void leaveResults();
  void cheer(int slot, bool won);
  void parkOnSeat(int slot);
  void moveToSpawn(int slot);
  void hideRoundInterface();
  void levelCamerasOff();  // the levels' follow and far cameras, every one
  void stopAvatars();
  void resetMatchValues();
  void restoreLevels();
  void playEffect(std::size_t index);
  void lookUpAvatars();
  void seatTable(int count);
  void seatIndicators(int count);
  void playersFound(const char* status);
  void botFill();
  bool inPrivateRoom() const;
  void friendsBotFill(int count);
  bool ownersBotsInEmptySeats() const;
  void spawnBots();
  void markBots();
  void pingDisplay();
  bool spawnOwnAvatar();
  int seatOf(int slot) const;
  const Ref<SceneObject>& seatObject(int slot) const;
  void CompraSkin(int& saldo, const Ref<UIText>& testoSaldo, int prezzo, bool& giaPresa,
                  const Ref<SceneObject>& avviso);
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
  // The owner's timers on the others, between its values (MultiplayerOwnerClock.cpp).
  void followOwner();
  void countDown(float& timer, bool late, std::optional<float> longest);
  void followRoundTimer();
  bool roundLevelCame() const;
  bool leavesDrawAlone() const;
  void countUpTotals();
  void countUpMatchEnd();
  bool ranksHere() const;
  void clearFallFlags();
  void judgeSeenFalls();
  bool enterHostedRoom();
  bool botsDue(bool waitedLongEnough) const;
  bool hostsBotsCame() const;
  void hostFrame();
  void reportMatchOver();
  // The level rules keep their part of the state themselves, the rejoin duty its seats.
  friend class LevelRules;
  friend class RejoinDuty;

  std::vector<std::unique_ptr<LevelRules>> levelRules;
  std::vector<int> forcedLevels;
  std::unique_ptr<AvatarControls> avatarControls;
  Friends friendsWay = Friends::None;
  std::string friendsNotice;

  MatchState state_;
  HostedRoom hostedRoom_;
  std::string typedCode_;
  std::uint32_t botsBroughtBy_ = 0;  // the player whose game spawned this match's bots
  std::array<bool, 4> fallsSeen_{};  // by slot - 1, this round, whoever owned the match
  float seenFallsDue_ = 0.0f;        // seconds of play until a new owner judges them
  float drawTimer_ = 0.0f;           // the owner's TempoSelLivello as this client's draw began
  OwnerClock ownerClock_;
  RejoinDuty rejoin_{*this};
  bool hostEnded_ = false;
  bool matchReported_ = false;
};

}  // namespace party
