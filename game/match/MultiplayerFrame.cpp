/*
 * Ties the match object to the app and the network, and picks what each frame does. Creation
 * registers it as a network listener and either enters a hosted room or connects; removal undoes
 * the registrations. Each frame runs the shared steps first and then one branch, chosen from the
 * phase flags that the other match methods set and clear. The lookups at the end turn slot and
 * level numbers into objects for those methods.
 */
#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "game/services/Pubblicita.h"
#include "platform/app/App.h"
#include "platform/net/NetClient.h"

namespace party {

NetClient* Multiplayer::net() const { return &app().get<NetClient>(); }

void Multiplayer::OnCreate() {
  Carica();
  loadKeptSeat();
  net()->addListener(*this);
  VistaRete = object().get<NetworkView>();
  // True for a host even when entering failed, so a host never falls through to the ordinary
  // connection.
  if (!enterHostedRoom()) {
    (void)net()->connect();
    InConnessione = true;
  }
  app().device().setScreenAwake(true);
  // Quitting keeps everything, whichever way the game is left.
  app().device().onQuit = [this] { Salva(); };
  if (Shop.SoldiTotT) Shop.SoldiTotT->text = format0(Shop.SoldiTotali);
  if (Shop.GemmeTotT) Shop.GemmeTotT->text = format0(Shop.GemmeTotali);
  AdsScript = object().get<Pubblicita>();
}

void Multiplayer::OnRemove() {
  net()->removeListener(*this);
  // The handler captures this object, so it must not outlive it.
  app().device().onQuit = nullptr;
}

// Worked out from the flags on each call, and the order decides: a flag left set hides those below
// it, so RoundInCorso has no effect on the phase while PartitaIniziata is still true.
Multiplayer::Phase Multiplayer::phase() const {
  if (RicercaGiocatori) return Phase::Search;
  if (PartitaIniziata) return Phase::Seated;
  if (SelezioneLivello) return Phase::Draw;
  if (IniziaRound) return Phase::Countdown;
  if (RoundInCorso) return Phase::Play;
  if (CalcoloPunti) return Phase::Results;
  if (PartitaFinita) return Phase::MatchEnd;
  return Phase::Menu;
}

// One branch per frame: the first phase whose flag is set. A branch that changes the phase
// takes effect from the next frame.
void Multiplayer::OnFrame() {
  hostFrame();
  payAdRewards();
  // Must come before the branch: it moves the timers and shown totals on, and the branches then
  // test this frame's values.
  followOwner();
  rejoin_.follow();
  switch (phase()) {
    case Phase::Search: return searchBranch();
    case Phase::Seated: return seatedBranch();
    case Phase::Draw: return drawBranch();
    case Phase::Countdown: return countdownBranch();
    case Phase::Play: return playBranch();
    case Phase::Results: return resultsBranch();
    case Phase::MatchEnd: return matchEndBranch();
    // Also reached on the results screen once matchEndBranch has cleared PartitaFinita, which is
    // where the count-ups are seen.
    case Phase::Menu: return rewardCountUps();
  }
}

const char* Multiplayer::phaseName() const {
  switch (phase()) {
    case Phase::Search: return "Search";
    case Phase::Seated: return "Seated";
    case Phase::Draw: return "Draw";
    case Phase::Countdown: return "Countdown";
    case Phase::Play: return "Play";
    case Phase::Results: return "Results";
    case Phase::MatchEnd: return "MatchEnd";
    case Phase::Menu: break;
  }
  return "Menu";
}

bool Multiplayer::matchOwner() const { return VistaRete && VistaRete->isMine(); }

// None for a level number outside 0..8 (one from the stream names nothing).
LevelRules* Multiplayer::rulesOf(int level) const {
  // Turns away -1 too, the mark of a round not yet drawn, so resultsBranch can pass all three
  // round numbers unchecked.
  if (level < 0 || level > 8) return nullptr;
  check(levelRules.size() == 9, "the scene gives the rules of the nine levels");
  return levelRules[static_cast<std::size_t>(level)].get();
}

void Multiplayer::playEffect(std::size_t index) {
  check(index < Audio.EffettiSonori.size(), "the scene gives the draw tick and the round-end sound");
  Audio.EffettiSonori[index]->play();
}

const Ref<SceneObject>& Multiplayer::avatarOf(int slot) const {
  return Pga[Slot(slot)];
}

const Ref<SceneObject>& Multiplayer::carrierOf(int slot) const {
  return Pgb[Slot(slot)];
}

int Multiplayer::seatOf(int slot) const {
  return Pg[Slot(slot)];
}

const Ref<SceneObject>& Multiplayer::seatObject(int slot) const {
  return Pos[Slot(slot)];
}

}  // namespace party
