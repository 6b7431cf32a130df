#include "content/client/Autoplay.h"

#include <cmath>

#include "content/client/MatchRecord.h"
#include "game/match/Multiplayer.h"
#include "game/services/Accesso.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"

namespace party::content {

namespace {
// A look at the results before pressing the return control, and at the menu before playing again.
constexpr float kResultsLook = 2.0f;
constexpr float kMenuLook = 1.0f;
}  // namespace

void Autoplay::OnFrame() {
  auto* match = object().get<Multiplayer>();
  // A game back from a crash goes to its kept seat by itself.
  if (match && pressesPlay && !pressed_ && !match->rejoinPending() && signInEnded()) {
    pressed_ = true;
    match->CercaGiocatori();
  }
  // A seat offered on the menu (found by the signed-in identity, say) is taken at once.
  if (match && match->canRejoin() && match->phase() == Multiplayer::Phase::Menu) match->rejoinMatch();
  wander();
  playAgain();
}

// As "Play" waits for it: a signed-in player is seated as who it is, and the master knows of a
// seat its identity holds before it is asked for a new one.
bool Autoplay::signInEnded() const {
  const auto* signIn = object().get<Accesso>();
  return !signIn || !signIn->PulsantePlay || signIn->PulsantePlay->interactable;
}

void Autoplay::wander() {
  untilTurn_ -= app().time().deltaTime();
  if (untilTurn_ > 0.0f) return;
  untilTurn_ = app().random().range(1.0f, 2.0f);
  const float angle = app().random().range(0.0f, 6.2831853f);
  if (auto* input = app().find<Input>()) input->setStick({std::cos(angle), std::sin(angle)});
}

void Autoplay::playAgain() {
  auto* match = object().get<Multiplayer>();
  auto* record = object().get<MatchRecord>();
  if (!match || !record || match->phase() != Multiplayer::Phase::Menu) {
    idle_ = 0.0f;
    return;
  }
  const int played = static_cast<int>(record->finished().size());
  idle_ += app().time().deltaTime();
  if (returned_ < played && idle_ >= kResultsLook) {
    SceneObject* back = scene().find("RicaricaGioco");
    check(back && back->get<Button>(), "the final results hold the return control");
    back->get<Button>()->click();
    returned_ = played;
    idle_ = 0.0f;
  } else if (returned_ == played && played > 0 && idle_ >= kMenuLook) {
    if (played >= matches) {
      if (quitsWhenDone) app().device().quit();
    } else if (pressesPlay && replayed_ < played) {
      match->CercaGiocatori();
      replayed_ = played;
    }
  }
}

}  // namespace party::content
