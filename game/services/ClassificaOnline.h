#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace party {

struct BackendError;

// The wins leaderboard's account side: the login under the nickname, and the match reports. A
// win counts once three of the match's four players agree on it: the winner reports its +1,
// every other signed-in player confirms who came first.
class ClassificaOnline : public Component {
 public:
  // The match controller's NomePg; the controller sits above this module.
  const std::string* nickname = nullptr;

  void OnCreate() override;

  void Login();
  void InviaAClassifica();
  // The first place(s) this client computed, for a match it did not win.
  void ConfermaPrimi(const std::vector<std::string>& first);

 private:
  bool signedIn() const;
  // The room service's ticket of the match just played; false when there is none to send.
  bool takeMatchTicket();
  void ErroreLogin(const BackendError& error);
  void ErroreClassifica(const BackendError& error);
};

}  // namespace party
