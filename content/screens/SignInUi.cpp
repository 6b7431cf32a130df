#include "content/screens/SignInUi.h"

#include "content/screens/UiBuild.h"
#include "game/services/Accesso.h"
#include "game/services/ClassificaOnline.h"

namespace party::content {

void buildSignInUi(Multiplayer& m, SceneObject& home, Button& play) {
  auto& access = m.object().add<Accesso>();
  access.nicknameChosen = [&m](const std::string& name) { m.playerNamed(name); };
  auto& board = m.object().add<ClassificaOnline>();
  board.nickname = [&m] { return m.playerName(); };
  access.PulsantePlay = &play;
  access.Pulsante = &button(home, "BottoneAccesso", {0.0f, 1.0f}, {130, -40}, "Sign in", Color{0.2f, 0.45f, 0.8f, 1},
                            [&access] { access.SingIn(); }, {220, 56});
  // The badges keep to the bottom row, clear of the centred buttons at any interface scale:
  // "Signed in" where the hidden button was, "Not signed in" beside the button.
  UIText& in = onPlate(text(home, "TestoLoggato", {0.0f, 1.0f}, {130, -40}, {220, 40}, "Signed in", 26.0f));
  in.color = Color{0.3f, 0.85f, 0.4f, 1};
  UIText& out = onPlate(text(home, "TestoNonLoggato", {0.0f, 1.0f}, {380, -40}, {240, 40}, "Not signed in", 26.0f));
  out.color = Color{0.9f, 0.7f, 0.3f, 1};
  in.object().setActive(false);
  out.object().setActive(false);
  access.TestoLoggato = &in.object();
  access.TestoNonLoggato = &out.object();
  auto& shown = home.add<SignInButtonShown>();
  shown.button = &access.Pulsante->object();
  shown.signedIn = &in.object();
  access.Avviso = &onPlate(text(home, "AvvisoAccesso", {0.5f, 1.0f}, {0, -84}, {820, 32}, "", 24.0f));
}

void SignInButtonShown::OnAfterFrame() {
  if (button && signedIn) button->setActive(!signedIn->activeSelf());
}

}  // namespace party::content
