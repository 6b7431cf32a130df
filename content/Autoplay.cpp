/*
 * Starts the search for players once, on the first frame that finds a Multiplayer on its object,
 * and steers at random from then on.
 */
#include "content/Autoplay.h"

#include <cmath>

#include "game/match/Multiplayer.h"
#include "platform/app/App.h"
#include "platform/input/Input.h"

namespace party::content {

void Autoplay::OnFrame() {
  auto* match = object().get<Multiplayer>();
  if (match && !pressed_) {
    pressed_ = true;
    match->CercaGiocatori();
  }
  untilTurn_ -= app().time().deltaTime();
  if (untilTurn_ > 0.0f) return;
  untilTurn_ = app().random().range(1.0f, 2.0f);
  // Any angle gives a stick of length 1, so it is always fully pushed.
  const float angle = app().random().range(0.0f, 6.2831853f);
  if (auto* input = app().find<Input>()) input->setStick({std::cos(angle), std::sin(angle)});
}

}  // namespace party::content
