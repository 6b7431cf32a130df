/*
 * Carries a search for players from the menu to a seated match. CercaGiocatori records the request
 * in flags, the network callbacks answer with connection, lobby and room, and searchBranch, frame
 * by frame, fills the seat table and waits for four players or for bots. Once GiocatoriTrovati is
 * set it allows two seconds more, spawns the player's avatar and sets PartitaIniziata.
 * TempoAttuale times both waits in turn, and FermaRicercaGiocatori puts flags, seats and texts
 * back when a search ends early.
 */
#include <algorithm>
#include <string>

#include "game/match/ConnectionNotice.h"
#include "game/match/MatchScene.h"
#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "platform/app/App.h"
#include "platform/net/NetClient.h"

namespace party {

namespace {

// How long a lone player waits in a public room before bots fill the other seats.
constexpr float kBotWaitSeconds = 30.0f;

void setActive(const Ref<SceneObject>& o, bool active) {
  if (o) o->setActive(active);
}

// An enabled indicator also serves as memory: seatIndicators reads it as "this seat was filled
// before".
bool shown(const Ref<AnimationController>& indicator) { return indicator && indicator->enabled(); }

void show(const Ref<AnimationController>& indicator) {
  if (indicator) indicator->setEnabled(true);
}

void sloggato(const Ref<AnimationController>& indicator, bool left) {
  if (indicator) indicator->setBool("Sloggato", left);
}

void setText(const Ref<UIText>& t, std::string text) {
  if (t) t->text = std::move(text);
}

// The notice's own text says what went wrong.
void showNotice(const Ref<SceneObject>& notice, std::string text) {
  if (!notice) return;
  notice->setActive(true);
  if (auto* t = notice->getInChildren<UIText>()) t->text = std::move(text);
}

}  // namespace

void Multiplayer::CercaGiocatori() {
  NetClient& n = *net();
  if (!app().device().internetReachable()) {
    showNotice(GraficaMenu.ErroreConnessione, match::kOfflineNotice);
    return;
  }
  // With no connection yet, the request is just noted: searchBranch joins the lobby once the
  // client is ready, because CreaCercaStanza is still false.
  if (!n.isConnected() && !LogIn) {
    (void)n.connect();
    setActive(GraficaMenu.ErroreConnessione, false);
    RicercaGiocatori = true;
    return;
  }
  // A connection is already under way, so a second connect is not sent.
  if (InConnessione && !LogIn) {
    setActive(GraficaMenu.ErroreConnessione, false);
    RicercaGiocatori = true;
    return;
  }
  const bool ready = n.isConnectedAndReady();
  if (ready && LogIn) {
    (void)n.joinLobby();
    setActive(GraficaMenu.ErroreConnessione, false);
    RicercaGiocatori = true;
    // Marks the lobby as asked for, so that searchBranch does not ask again while the answer is on
    // its way.
    CreaCercaStanza = true;
  } else if (!ready && LogIn) {
    RicercaGiocatori = true;
  }
}

void Multiplayer::FermaRicercaGiocatori() {
  if (net()->inRoom()) (void)net()->leaveRoom();
  if (net()->inLobby()) (void)net()->leaveLobby();
  InConnessione = RicercaGiocatori = CreaCercaStanza = InStanza = GiocatoriTrovati = false;
  friendsWay = Friends::None;
  NumGiocatoriStanza = NumGiocatore = 0;
  Pg = {};
  TempoAttuale = 0.0f;
  state_.TempoSelLivello = 7.0f;
  setText(GraficaMenu.TempoRicercaGiocatori, "Waiting for other players... (0)");
  for (const auto* indicator :
       {&GraficaMenu.Pg1Loggato, &GraficaMenu.Pg2Trovato, &GraficaMenu.Pg3Trovato, &GraficaMenu.Pg4Trovato}) {
    sloggato(*indicator, false);
    // Disabling also wipes what seatIndicators remembers, so the next search starts with no seat
    // filled.
    if (*indicator) (*indicator)->setEnabled(false);
  }
}

// Names are drawn from a small range and can repeat; a refused creation comes back through
// onCreateRoomFailed, which draws again.
void Multiplayer::CreaStanza() {
  (void)net()->createRoom("Room" + std::to_string(app().random().range(0, 99)), RoomOptions{true, true, 4});
}

void Multiplayer::onConnectedToMaster() {
  InConnessione = false;
  LogIn = true;
  // After a crash, or a line that dropped, the game goes back to its seat by itself.
  if (phase() == Phase::Menu && canRejoin()) rejoinMatch();
}

// Friends have the first say; a random room is tried when placeFriends returns false.
void Multiplayer::onJoinedLobby() {
  if (!placeFriends()) (void)net()->joinRandomRoom();
}

// No random room to enter means making one, unless seatedElsewhere has already stopped the search
// and told the player why.
void Multiplayer::onJoinRandomFailed(int code, const std::string&) {
  if (!seatedElsewhere(code)) CreaStanza();
}

void Multiplayer::onCreateRoomFailed(int code, const std::string& message) {
  if (seatedElsewhere(code)) return;
  // Without friends a new name is simply tried; a friends' room reports its failure instead.
  if (friendsWay == Friends::None) return CreaStanza();
  friendsFailed("Could not make a room: " + message);
}

void Multiplayer::onJoinedRoom() {
  if (hosting()) {
    InStanza = true;
    return;
  }
  // A return to a kept seat arrives through this same callback. RejoinDuty then sets the seat
  // itself, and InStanza stays false so that no search starts.
  if (rejoin_.joinedIfAsked()) return;
  const int c = net()->playerCount();
  // The newcomer is taken to be the last in the list: with three in the room, entry 2.
  // NumGiocatore holds a network number from here until spawnOwnAvatar replaces it with the slot.
  if (c >= 1 && c <= 4) NumGiocatore = static_cast<int>(net()->players()[static_cast<std::size_t>(c - 1)].number);
  show(GraficaMenu.Pg1Loggato);
  InStanza = true;
}

// Said only when it cuts short what the player asked for: a search, or a match in a room.
void Multiplayer::onDisconnected(wire::DisconnectCause cause) {
  if (hosting()) hostEnded_ = true;
  // Both answers must be taken before FermaRicercaGiocatori below, which clears the seats and
  // RicercaGiocatori.
  const bool seated = std::any_of(Pg.begin(), Pg.end(), [](int number) { return number != 0; });
  const bool noticed = RicercaGiocatori || (seated && phase() != Phase::Menu);
  InConnessione = false;
  LogIn = false;
  // This rewrites the search text, so the server-full message has to come after it.
  if (RicercaGiocatori) FermaRicercaGiocatori();
  // A line lost in a match (not a disconnect the game asked for): back to the menu, seat kept.
  if (seated && rejoin_.keepsSeat() && phase() != Phase::Menu && cause != wire::DisconnectCause::ClientDisconnect)
    rejoin_.lineDroppedInMatch();
  if (const auto why = match::connectionNotice(cause); why && noticed) showNotice(GraficaMenu.ErroreConnessione, *why);
  // Told apart from "could not connect": the player should wait, not check the network.
  if (cause == wire::DisconnectCause::ServerFull)
    setText(GraficaMenu.TempoRicercaGiocatori, "The server is full. Try again in a moment.");
}

void Multiplayer::searchBranch() {
  NetClient& n = *net();
  if (!app().device().internetReachable()) {
    showNotice(GraficaMenu.ErroreConnessione, match::kOfflineNotice);
    RicercaGiocatori = false;
    FermaRicercaGiocatori();
    return;
  }
  if (n.isConnectedAndReady() && !CreaCercaStanza && !n.inLobby()) {
    (void)n.joinLobby();
    CreaCercaStanza = true;
  }
  // Until onJoinedRoom has set InStanza there is nobody to count and the wait clock stands still.
  if (!InStanza) return;
  const float dt = app().time().deltaTime();
  if (!GiocatoriTrovati) {
    const int count = n.playerCount();
    NumGiocatoriStanza = count;
    TempoAttuale += dt;
    // At 12.4 seconds a lone player reads 12 waited and 18 to go (17.6 rounded). The countdown is
    // held at 0 if botsDue still says no after 30 seconds.
    const bool alone = count == 1 && !inPrivateRoom();
    std::string waiting = "Waiting for other players... (" + format0(TempoAttuale) + ")";
    // A lone player is told when the bots come.
    if (alone) waiting += "\nBots join in " + format0(std::max(0.0f, kBotWaitSeconds - TempoAttuale)) + " s";
    setText(GraficaMenu.TempoRicercaGiocatori, waiting);
    // The table comes before the indicators and the bots: botFill takes the seats still at 0 as
    // free.
    seatTable(count);
    seatIndicators(count);
    if (count == 1 && botsDue(TempoAttuale >= kBotWaitSeconds)) botFill();
    if (!GiocatoriTrovati) friendsBotFill(count);
    if (!GiocatoriTrovati) return;
  }
  // playersFound set the clock to zero, so this counts from the moment the seats were filled,
  // starting in that same frame.
  TempoAttuale += dt;
  if (TempoAttuale < 2.0f) return;
  n.setAutomaticallySyncScene(true);
  if (!hosting()) spawnOwnAvatar();
  // Clearing the search flags and setting PartitaIniziata together hands the next frame to the
  // seated phase.
  RicercaGiocatori = CreaCercaStanza = InStanza = GiocatoriTrovati = false;
  friendsWay = Friends::None;
  PartitaIniziata = true;
  TempoAttuale = 0.0f;
  for (int slot = 2; slot <= 4; ++slot)
    if (Bot[Slot(slot)]) setText(NomiPgT[Slot(slot).index()], match::slotName("Bot", slot));
}

// Slot k takes list entry k-1; a count outside 1..4 leaves the table as it is.
void Multiplayer::seatTable(int count) {
  if (count < 1 || count > 4) return;
  // With two players the table becomes their two numbers, then 0, 0; a 0 marks a seat without a
  // player. It is rebuilt on each waiting frame, so it follows the list when somebody leaves.
  const auto& players = net()->players();
  for (std::size_t k = 0; k < 4; ++k)
    Pg.values[k] = k < static_cast<std::size_t>(count) ? static_cast<int>(players[k].number) : 0;
}

// Tells arrivals from departures by comparing the count with the indicators already enabled. At
// count 2, an enabled Pg3Trovato means a third player was here and left, so it gets "Sloggato";
// otherwise the second player is new or back.
void Multiplayer::seatIndicators(int count) {
  auto& g = GraficaMenu;
  switch (count) {
    case 1:
      if (shown(g.Pg2Trovato)) sloggato(g.Pg2Trovato, true);
      break;
    case 2:
      if (!shown(g.Pg3Trovato)) {
        if (shown(g.Pg2Trovato))
          sloggato(g.Pg2Trovato, false);
        else
          show(g.Pg2Trovato);
      } else {
        sloggato(g.Pg2Trovato, false);
        sloggato(g.Pg3Trovato, true);
      }
      break;
    case 3:
      if (shown(g.Pg4Trovato)) {
        sloggato(g.Pg4Trovato, true);
      } else if (shown(g.Pg3Trovato)) {
        sloggato(g.Pg3Trovato, false);
      } else {
        show(g.Pg2Trovato);
        show(g.Pg3Trovato);
      }
      break;
    case 4:
      // Sets GiocatoriTrovati, so searchBranch goes on to the loading wait without coming back
      // here.
      playersFound("players found, loading...");
      pingDisplay();
      break;
    default:
      break;
  }
}

// The common end of the wait, for a full room and for bots alike. The room is closed first, so
// that no late player takes a seat.
void Multiplayer::playersFound(const char* status) {
  show(GraficaMenu.Pg2Trovato);
  show(GraficaMenu.Pg3Trovato);
  show(GraficaMenu.Pg4Trovato);
  (void)net()->closeRoom();
  if (GraficaMenu.CameraUI)
    if (auto* rig = GraficaMenu.CameraUI->get<AnimationController>()) rig->setBool("GiocatoriTrovati", true);
  setText(GraficaMenu.TempoCooldownLivelli, status);
  setActive(GraficaMenu.FxMenu, false);
  // From here the clock measures the two seconds of loading, no longer the search.
  TempoAttuale = 0.0f;
  GiocatoriTrovati = true;
}

void Multiplayer::botFill() {
  const bool spawns = !hostsBotsCame();  // in a hosted room the host's bots are here already
  NumGiocatoriStanza = 4;
  playersFound("loading bots...");
  if (!hosting()) NumGiocatore = Pg[Slot(1)];
  if (spawns) spawnBots();
  // Marking runs even when the host's bots were already here, since this client's own table and
  // labels still need it.
  markBots();
  pingDisplay();
}

// Every seat no player holds gets its bot, raised above the seat as the avatars are.
void Multiplayer::spawnBots() {
  const Quat rotation = object().transform().rotation();
  for (int slot = 2; slot <= 4; ++slot) {
    // With players in slots 1 and 2, Bot3 and Bot4 are spawned. Slot 1 is never given a bot.
    if (Pg[Slot(slot)] != 0) continue;
    const Ref<SceneObject>& seat = seatObject(slot);
    const Vec3 at = (seat ? seat->transform().position() : Vec3(0.0f)) + Vec3(0, 50, 0);
    net()->spawn("Bot" + std::to_string(slot), at, rotation);
  }
}

void Multiplayer::markBots() {
  // The network number of the view's owner, or 0 when there is no view.
  botsBroughtBy_ = VistaRete ? VistaRete->ownerNumber() : 0;
  for (int slot = 2; slot <= 4; ++slot) {
    if (Pg[Slot(slot)] != 0) continue;
    // Also read at the match's end, where one bot is enough to keep the result from the online
    // board.
    Bot[Slot(slot)] = true;
    setText(NomiPgT[Slot(slot).index()], match::slotName("Bot", slot));
  }
}

void Multiplayer::pingDisplay() {
  if (!Impostazioni.SliderPing) return;
  // Values other than exactly 0 and 1 leave the text as it is.
  const float v = Impostazioni.SliderPing->value();
  if (v == 1.0f)
    setActive(Impostazioni.TestoPing, true);
  else if (v == 0.0f)
    setActive(Impostazioni.TestoPing, false);
}

// The first slot seated with the local player's number and no avatar yet gets its avatar.
bool Multiplayer::spawnOwnAvatar() {
  for (int slot = 1; slot <= 4; ++slot) {
    if (NumGiocatore != seatOf(slot) || Pga[Slot(slot)]) continue;
    if (SceneObject* events = scene().find("EventSystem(Clone)")) scene().remove(*events);
    // From now on this is a slot from 1 to 4, which the final standings use as an index, so it
    // must change after the seat comparison above.
    NumGiocatore = slot;
    const Ref<SceneObject>& seat = seatObject(slot);
    const Vec3 at = (seat ? seat->transform().position() : Vec3(0.0f)) + Vec3(0, 50, 0);
    // Slot and skin are joined into the template's name: slot 2 with skin 3 gives "Pg23", while
    // the avatar is then looked up by the tag "Pg2".
    net()->spawn("Pg" + std::to_string(slot) + std::to_string(Skin.SkinSel), at, object().transform().rotation());
    Pga[Slot(slot)] = scene().findWithTag("Pg" + std::to_string(slot));
    if (Pga[Slot(slot)] && seat) Pga[Slot(slot)]->transform().setRotation(seat->transform().rotation());
    return true;
  }
  // No seat carries this player's number, or its avatar is already there.
  return false;
}

}  // namespace party
