/*
 * Runs the sign-in and passes its result on: to the nickname's keeper, the room service, the
 * leaderboard and the menu's buttons and texts. An attempt's answer, good or bad, goes to
 * completed, which brings all of these in line; SignOut puts back the signed-out state. The
 * sign-in service and the network client may both be absent.
 */
#include "game/services/Accesso.h"

#include "game/services/ClassificaOnline.h"
#include "platform/app/App.h"
#include "platform/app/Random.h"
#include "platform/net/NetClient.h"

namespace party {

std::string signedOutNickname(Random& random) { return "unknown" + std::to_string(random.range(10, 9998)); }

SignIn* Accesso::service() const { return app().find<SignIn>(); }

void Accesso::OnCreate() {
  if (PulsantePlay) PulsantePlay->interactable = false;  // until the first attempt ends
  if (Pulsante) Pulsante->interactable = false;
  if (Avviso) Avviso->object().setActive(false);
  if (SignIn* s = service()) {
    s->initialize(Configurato);
    s->setDebugLog(true);
    s->activate();
  }
  // Last, because without a service completed runs inside this call and enables the play button,
  // which the lines above would otherwise disable again.
  SingIn();
}

void Accesso::SingIn() {
  SignIn* s = service();
  if (!s) return completed(false);
  s->authenticate([this](bool ok) { completed(ok); });
}

void Accesso::completed(bool LogIn) {
  SignIn* s = service();
  // s is not null when LogIn is true: without a service SingIn passes false.
  const std::string name = LogIn ? s->userName() : guestName();
  setNickname(name);
  // The room hears of the result at once, so a sign-in that ends after the avatar spawned
  // still reaches every copy.
  if (NetClient* net = app().find<NetClient>(); net && nicknameChosen && net->nickname() != name)
    net->setNickname(name);
  // After a failure the empty token takes the place of one from an earlier sign-in.
  presentIdentity(LogIn ? s->identityToken() : std::string());
  showSignedIn(LogIn);
  if (Pulsante) Pulsante->interactable = !LogIn;
  if (PulsantePlay) PulsantePlay->interactable = true;
  // Login takes its name from the board's own nickname callback, so the new name is handed over
  // first.
  if (auto* board = object().get<ClassificaOnline>(); LogIn && board) board->Login();
  if (Avviso) {
    const std::string why = s ? s->failure() : std::string();
    Avviso->text = why;
    Avviso->object().setActive(!LogIn && !why.empty());
  }
}

void Accesso::SignOut() {
  showSignedIn(false);
  if (Pulsante) Pulsante->interactable = true;
  setNickname(signedOutNickname(app().random()));
  presentIdentity({});
  if (SignIn* s = service()) s->signOut();
}

void Accesso::OnAfterFrame() {
  if (!app().device().internetReachable()) SignOut();
}

const std::string& Accesso::guestName() {
  // A name found once is kept, so repeated failures do not rename the player; a number is drawn
  // only if the client has no name to offer.
  if (NetClient* net = app().find<NetClient>(); guest_.empty() && net) guest_ = net->nickname();
  if (guest_.empty()) guest_ = signedOutNickname(app().random());
  return guest_;
}

void Accesso::setNickname(std::string name) {
  if (nicknameChosen) nicknameChosen(name);
}

void Accesso::presentIdentity(std::string token) {
  if (NetClient* net = app().find<NetClient>()) net->setIdentityToken(std::move(token));
}

void Accesso::showSignedIn(bool signedIn) {
  if (TestoNonLoggato) TestoNonLoggato->setActive(!signedIn);
  if (TestoLoggato) TestoLoggato->setActive(signedIn);
}

}  // namespace party
