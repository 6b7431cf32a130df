#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIText.h"

namespace party {

struct BackendError;
struct LeaderboardResult;
struct OwnRowResult;

// The wins leaderboard: the login under the nickname, the match reports, and the panel's top ten
// and own row. A win counts once three of the match's four players agree on it: the winner reports its +1,
// every other signed-in player confirms who came first.
class ClassificaOnline : public Component {
 public:
  Ref<SceneObject> ErroreCaricamentoClassifica;
  std::array<Ref<UIText>, 10> Nickname;
  std::array<Ref<UIText>, 10> Punteggio;
  Ref<UIText> PosizionePropria;
  Ref<UIText> NicknameProprio;
  Ref<UIText> PunteggioProprio;
  // The name the player goes by, from the match controller above this module.
  std::function<std::string()> nickname;
  // Rows of the top ten the last answer filled; -1 until an answer came since the panel opened.
  int loadedRows = -1;

  void OnCreate() override;

  void Login();
  void InviaAClassifica();
  void VisualizzaClassifica();
  void EsciClassifica();
  void PrendiClassifica1(const LeaderboardResult& Risultato4);
  // The own row comes from its own route, so it shows wherever the player stands.
  void RicercaPunteggioTuo();
  void PrendiClassifica2(const OwnRowResult& Risultato5);
  // The first place(s) this client computed, for a match it did not win.
  void ConfermaPrimi(const std::vector<std::string>& first);

 private:
  bool signedIn() const;
  void blankTopList();
  // The room service's ticket of the match just played; false when there is none to send.
  bool takeMatchTicket();
  void ErroreLogin(const BackendError& error);
  void ErroreClassifica(const BackendError& error);
};

}  // namespace party
