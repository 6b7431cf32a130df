/*
 * Polls once a frame and keeps no state: the match's phase becomes bool parameters of the screens,
 * and a seat's controller decides how its image and texts look.
 */
#include "content/MenuScreens.h"

#include <cstring>

#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace party::content {

void MenuScreens::OnFrame() {
  if (!match || !screens) return;
  const char* phase = match->phaseName();
  screens->setBool("Menu", std::strcmp(phase, "Menu") == 0);
  screens->setBool("Lobby", match->RicercaGiocatori);
  // Tests both, so Partita is never true together with Menu or Lobby.
  screens->setBool("Partita", !match->RicercaGiocatori && std::strcmp(phase, "Menu") != 0);
}

void SeatIndicator::OnFrame() {
  auto* controller = object().get<AnimationController>();
  auto* image = object().get<UIImage>();
  if (!controller || !image) return;
  const bool on = controller->enabled();
  image->setEnabled(on);
  image->color.a = controller->getBool("Sloggato") ? 0.25f : 1.0f;
  for (auto* text : object().getAll<UIText>()) text->setEnabled(on);
}

}  // namespace party::content
