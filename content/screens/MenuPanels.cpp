/*
 * Builds the credits as a card of fixed text over the menu. Visibility hangs on one bool of the
 * controller that sits beside AnimazioneUI, and the back button closes the card through
 * AnimazioneUI rather than by touching the panel.
 */
#include "content/screens/MenuPanels.h"

#include <string>

#include "content/screens/UiBuild.h"
#include "platform/ui/UIImage.h"

namespace party::content {

namespace {

constexpr Color kCard{0.1f, 0.12f, 0.2f, 0.94f};

// A card over the menu, in the middle, under a panel shown by the rig's bool of that name.
SceneObject& menuCard(SceneObject& canvas, const char* parameter, AnimazioneUI& menuPanels, const std::string& title,
                      std::function<void()> close) {
  // The parameter serves twice: "Crediti" names the object "PannelloCrediti" and is also the bool
  // that shows it. The controller must already be on the object of menuPanels, since it is
  // dereferenced here.
  SceneObject& p =
      panel(canvas, std::string("Pannello") + parameter, *menuPanels.object().get<AnimationController>(), parameter);
  SceneObject& card = element(p, "Sfondo", {0.5f, 0.5f}, {0, 0}, {820, 460});
  card.add<UIImage>(kCard).cornerRadius = 24.0f;
  text(card, "Titolo", {0.5f, 0.0f}, {0, 60}, {360, 70}, title, 48.0f);
  backButton(card, std::move(close));
  return card;
}

}  // namespace

void buildCredits(SceneObject& canvas, AnimazioneUI& menuPanels) {
  // The callback keeps a reference to menuPanels, which therefore has to outlive the card.
  SceneObject& card = menuCard(canvas, "Crediti", menuPanels, "Credits", [&menuPanels] { menuPanels.ChiudiCrediti(); });
  UIText& lines = text(card, "Testo", {0.5f, 0.5f}, {0, 50}, {760, 340},
                       "PARTY: four players, three rounds, nine mini-games\n\n"
                       "Built with SDL, Bullet Physics, Recast & Detour, Dear ImGui,\n"
                       "ENet, SQLite, cpp-httplib, glm, nlohmann-json and stb\n\n"
                       "Thanks for playing!",
                       28.0f);
  lines.color = Color{0.85f, 0.87f, 0.95f, 1};
}

}  // namespace party::content
