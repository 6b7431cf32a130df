#pragma once
#include <functional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/signin/SignIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIText.h"

namespace party {

class Random;

// Signs the player in at start and on the way back to the menu; the nickname the avatar gives
// the room service follows: the signed-in user name, or "unknown" and a number.
class Accesso : public Component {
 public:
  SignInConfig Configurato = SignInConfigBuilder().build();
  Ref<Button> Pulsante;
  Ref<Button> PulsantePlay;
  Ref<SceneObject> TestoLoggato;
  Ref<SceneObject> TestoNonLoggato;
  // Told each name the player goes by from now on; the match controller, above this module, keeps it.
  std::function<void(const std::string&)> nicknameChosen;
  // Says why the last attempt failed; hidden after a success.
  Ref<UIText> Avviso;

  void OnCreate() override;
  void OnAfterFrame() override;

  void SingIn();
  void SignOut();

 private:
  void completed(bool LogIn);
  void setNickname(std::string name);
  // The room service binds this client to the signed-in user with it.
  void presentIdentity(std::string token);
  void showSignedIn(bool signedIn);
  SignIn* service() const;
  // The signed-out name after a failed sign-in, drawn once: the one this client connected
  // under, if any.
  const std::string& guestName();
  std::string guest_;
};

// The signed-out nickname: "unknown" and a number from 10 to 9998.
std::string signedOutNickname(Random& random);

}  // namespace party
