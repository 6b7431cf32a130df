#include "content/screens/MenuScreens.h"

#include <cstring>

#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace party::content {

namespace {
constexpr float kStartShownUntil = -0.8f;
constexpr const char* kBackHint = "press Esc again to quit";
}  // namespace

// A panel over the main menu, or the menu's own controls making way.
bool MenuScreens::panelOpen() const {
  if (screens && !screens->getBool("Home")) return true;
  const AnimationController* bools = panels ? panels->object().get<AnimationController>() : nullptr;
  if (!bools) return false;
  for (const char* p : {"Play", "Impostazioni", "Classifica", "Crediti", "Shop", "ShopCompra", "Skin"})
    if (bools->getBool(p)) return true;
  return false;
}

void MenuScreens::OnFrame() {
  if (!match || !screens) return;
  const Multiplayer& m = *match;
  const bool menu = std::strcmp(m.phaseName(), "Menu") == 0;
  if (panels && m.flags().RicercaGiocatori != searching_)
    m.flags().RicercaGiocatori ? panels->CercaGiocatori() : panels->ArrestaRicerca();
  searching_ = m.flags().RicercaGiocatori;
  makeWayUnderPanels();
  // The final results stay after the match until the return to the menu clears its levels.
  const bool finalResults = m.flags().PartitaFinita || (menu && m.state().LvRound1 != -1);
  screens->setBool("Menu", menu && !finalResults);
  screens->setBool("Stato", m.flags().RicercaGiocatori || m.flags().PartitaIniziata || m.flags().SelezioneLivello);
  screens->setBool("Partita", !m.flags().RicercaGiocatori && !menu);
  screens->setBool("Sorteggio", m.flags().PartitaIniziata || m.flags().SelezioneLivello);
  // "START" stays a moment into play, as the run-on of the countdown passes zero.
  // One overlay at a time: the countdown comes in once the draw and its status line have gone.
  const bool drawGone = screens->shown("Sorteggio") < 0.01f && screens->shown("Stato") < 0.01f;
  screens->setBool("Conteggio", (m.flags().IniziaRound && (drawGone || screens->getBool("Conteggio"))) ||
                                    (m.flags().RoundInCorso && m.state().TempoSelLivello > kStartShownUntil));
  screens->setBool("Risultati", m.flags().CalcoloPunti);
  if (menuFigure) menuFigure->setActive(menu && !finalResults && !panelOpen());
  if (backHint) backHint->text = m.backKeyArmed() ? kBackHint : "";
}

// Settings, leaderboard and credits stand over the menu, narrower than its row of buttons: the
// menu's own controls make way while one is open and come back when it closes.
void MenuScreens::makeWayUnderPanels() {
  const AnimationController* bools = panels ? panels->object().get<AnimationController>() : nullptr;
  if (!bools) return;
  const bool over = bools->getBool("Impostazioni") || bools->getBool("Classifica") || bools->getBool("Crediti");
  screens->setBool("Saldi", !over);
  if (over != covered_) screens->setBool("Home", !over);
  covered_ = over;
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
