#pragma once
#include "game/match/Multiplayer.h"
#include "platform/ui/Button.h"

namespace party::content {

// The sign-in state on the main menu: the two notices, the sign-in button and the failure notice.
void buildSignInUi(Multiplayer& match, SceneObject& home, Button& play);

// Signed in, the sign-in button has nothing to offer: it goes while "Signed in" shows (after the
// frame, whenever in it the sign-in changed).
class SignInButtonShown : public Component {
 public:
  Ref<SceneObject> button, signedIn;

  void OnAfterFrame() override;
};

}  // namespace party::content
