/*
 * Offers the way back into a match from the menu: each frame the button is switched to follow
 * whether the match can be rejoined and its phase is Menu.
 */
#include "content/screens/RejoinOffer.h"

#include "content/screens/UiBuild.h"

namespace party::content {

void RejoinOffer::OnFrame() {
  if (!match || !control) return;
  const bool offered = match->canRejoin() && match->phase() == Multiplayer::Phase::Menu;
  if (control->activeSelf() != offered) control->setActive(offered);
}

void buildRejoinOffer(Multiplayer& match, SceneObject& home, glm::vec2 at, glm::vec2 size) {
  Button& rejoin = button(
      home, "RientraPartita", {0.5f, 0.5f}, at, "Rejoin match", Color{0.85f, 0.35f, 0.15f, 1},
      [&match] { match.rejoinMatch(); }, size);
  rejoin.object().setActive(false);
  // The component stands on `home`, not on the button it switches off, so hiding the button
  // doesn't hide the check that brings it back.
  auto& offer = home.add<RejoinOffer>();
  offer.match = &match;
  offer.control = &rejoin.object();
}

}  // namespace party::content
