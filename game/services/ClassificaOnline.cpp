/*
 * Talks to the backend about wins: logs the player in, reports or confirms a match result, and
 * fills the leaderboard panel. Answers come through callbacks, so the texts change when an answer
 * arrives. Opening the panel asks for the top rows, whose answer then asks for the player's own
 * row; closing it puts dashes back. Match reports need a signed-in player and the room service's
 * ticket.
 */
#include "game/services/ClassificaOnline.h"

#include "platform/app/App.h"
#include "platform/backend/Backend.h"
#include "platform/net/NetClient.h"
#include "platform/signin/SignIn.h"

namespace party {

namespace {
constexpr const char* kVictories = "Victories";
// Nickname and Punteggio have this many rows; a larger value would let PrendiClassifica1 index
// past them.
constexpr int kTopRows = 10;

void write(const Ref<UIText>& t, std::string text) {
  if (t) t->text = std::move(text);
}
}  // namespace

void ClassificaOnline::OnCreate() { Login(); }

bool ClassificaOnline::signedIn() const {
  const SignIn* s = app().find<SignIn>();
  // nickname is tested too because Login calls it, and calling an empty std::function throws.
  return s && s->authenticated() && app().find<Backend>() && nickname;
}

void ClassificaOnline::Login() {
  // Returns quietly when the player is not signed in yet; Accesso calls Login again after a
  // success.
  if (!signedIn()) return;
  Backend& backend = app().get<Backend>();
  const std::string name = nickname();
  backend.login(
      {name, true, true},
      [this, &backend, name](const LoginResult& result) {
        app().log().write("Successo login o account creato");
        // With a profile in the answer no name is sent; without one, the name captured at login
        // becomes the display name.
        if (result.profile) return;
        backend.setDisplayName(
            name, [this](const DisplayNameResult&) { app().log().write("Nome account assegnato"); },
            [this](const BackendError& e) { ErroreLogin(e); });
      },
      [this](const BackendError& e) { ErroreLogin(e); });
}

bool ClassificaOnline::takeMatchTicket() {
  const NetClient* net = app().find<NetClient>();
  if (!net || net->matchTicket().empty()) {
    app().log().write("no match ticket: the win is not reported");
    return false;
  }
  app().get<Backend>().setMatchTicket(net->matchTicket());
  return true;
}

void ClassificaOnline::InviaAClassifica() {
  // signedIn comes first: it makes sure of the Backend that takeMatchTicket fetches with get.
  if (!signedIn() || !takeMatchTicket()) return;
  // The statistic's name must equal kVictories, or the list read back would not be the one these
  // wins go to.
  app().get<Backend>().updateStatistics(
      {{"Victories", 1}}, [this](const StatisticsResult&) { app().log().write("Classifica inviata"); },
      [this](const BackendError& e) { ErroreClassifica(e); });
}

void ClassificaOnline::ConfermaPrimi(const std::vector<std::string>& first) {
  if (first.empty() || !signedIn() || !takeMatchTicket()) return;
  app().get<Backend>().confirmFirst(
      first, [this] { app().log().write("first place confirmed"); },
      [this](const BackendError& e) { ErroreClassifica(e); });
}

// No sign-in test: a backend not logged in refuses the request and no text changes.
void ClassificaOnline::VisualizzaClassifica() {
  Backend* backend = app().find<Backend>();
  if (!backend) return;
  backend->leaderboard(
      {kVictories, 0, kTopRows}, [this](const LeaderboardResult& r) { PrendiClassifica1(r); },
      [this](const BackendError& e) { ErroreClassifica(e); });
}

void ClassificaOnline::PrendiClassifica1(const LeaderboardResult& Risultato4) {
  if (ErroreCaricamentoClassifica) ErroreCaricamentoClassifica->setActive(false);
  loadedRows = 0;
  for (const LeaderboardEntry& e : Risultato4.entries) {
    // Positions count from 0, so they serve as row indices; one outside 0..9 is skipped. An answer
    // holding only positions 0 to 3 leaves the other six rows' text untouched.
    if (e.position < 0 || e.position >= kTopRows) continue;
    ++loadedRows;
    const auto row = static_cast<std::size_t>(e.position);
    write(Nickname[row], e.displayName);
    write(Punteggio[row], std::to_string(e.value));
  }
  RicercaPunteggioTuo();
}

void ClassificaOnline::RicercaPunteggioTuo() {
  app().get<Backend>().ownRow(
      kVictories, [this](const OwnRowResult& r) { PrendiClassifica2(r); },
      [this](const BackendError& e) { ErroreClassifica(e); });
}

// A player without wins is not on the list: the own row keeps "-".
void ClassificaOnline::PrendiClassifica2(const OwnRowResult& Risultato5) {
  if (!Risultato5.rank) return;
  write(PosizionePropria, std::to_string(*Risultato5.rank) + "°");
  write(NicknameProprio, Risultato5.displayName);
  write(PunteggioProprio, std::to_string(Risultato5.value));
}

void ClassificaOnline::blankTopList() {
  for (std::size_t i = 0; i < Nickname.size(); ++i) {
    write(Nickname[i], "-");
    write(Punteggio[i], "-");
  }
}

void ClassificaOnline::EsciClassifica() {
  loadedRows = -1;
  blankTopList();
  for (const auto* own : {&PosizionePropria, &NicknameProprio, &PunteggioProprio}) write(*own, "-");
}

void ClassificaOnline::ErroreLogin(const BackendError& error) {
  app().log().write("Errore login o account creato");
  app().log().write(error.report());
}

// Shared by the reports, the list and the own row: whichever fails, the top ten goes blank and the
// error shows. The own row's texts stay, and PrendiClassifica1 hides the error again.
void ClassificaOnline::ErroreClassifica(const BackendError& error) {
  app().log().write(error.report());
  blankTopList();
  if (ErroreCaricamentoClassifica) ErroreCaricamentoClassifica->setActive(true);
}

}  // namespace party
