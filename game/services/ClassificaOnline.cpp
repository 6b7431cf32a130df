#include "game/services/ClassificaOnline.h"

#include "platform/app/App.h"
#include "platform/backend/Backend.h"
#include "platform/net/NetClient.h"
#include "platform/signin/SignIn.h"

namespace party {

void ClassificaOnline::OnCreate() { Login(); }

bool ClassificaOnline::signedIn() const {
  const SignIn* s = app().find<SignIn>();
  return s && s->authenticated() && app().find<Backend>() && nickname;
}

void ClassificaOnline::Login() {
  if (!signedIn()) return;
  Backend& backend = app().get<Backend>();
  const std::string name = *nickname;
  backend.login(
      {name, true, true},
      [this, &backend, name](const LoginResult& result) {
        app().log().write("Successo login o account creato");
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
  if (!signedIn() || !takeMatchTicket()) return;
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

void ClassificaOnline::ErroreLogin(const BackendError& error) {
  app().log().write("Errore login o account creato");
  app().log().write(error.report());
}

void ClassificaOnline::ErroreClassifica(const BackendError& error) { app().log().write(error.report()); }

}  // namespace party
