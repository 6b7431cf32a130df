#include "content/screens/MenuUi.h"

#include <array>

#include <string>

#include "content/art/Palette.h"
#include "content/screens/DrawScreen.h"
#include "content/screens/FriendsPanel.h"
#include "content/screens/GalleryScreen.h"
#include "content/screens/LeaderboardScreen.h"
#include "content/screens/LobbyFigure.h"
#include "content/screens/MatchEndScreen.h"
#include "content/screens/MenuPanels.h"
#include "content/screens/MenuScreens.h"
#include "content/screens/PausePanel.h"
#include "content/screens/PlayHud.h"
#include "content/screens/PlayNotices.h"
#include "content/screens/RejoinOffer.h"
#include "content/screens/ResultsScreen.h"
#include "content/screens/ScreenWidgets.h"
#include "content/screens/Settings.h"
#include "content/screens/ShopScreen.h"
#include "content/screens/SignInUi.h"
#include "content/screens/SlotBadge.h"
#include "content/screens/UiBuild.h"
#include "game/characters/NomePg.h"
#include "game/menus/AnimazioneUI.h"
#include "game/menus/PingConnessione.h"
#include "platform/scene/Scene.h"
#include "platform/ui/CancelButton.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FirstFocus.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace party::content {

namespace {

// The menu's two rows of three keep within the least room a screen has (kScreenDesign).
constexpr float kMenuRow1 = 10.0f;
constexpr float kMenuRow2 = 100.0f;
constexpr float kMenuRow3 = 190.0f;  // "Rejoin match", while a seat waits
constexpr glm::vec2 kMenuMiddle{240, 76};
constexpr glm::vec2 kMenuSide{270, 76};
constexpr float kMenuSideX = 275.0f;  // 20 units between the buttons of a row
constexpr glm::vec2 kMenuCorner{180, 56};
constexpr float kLongCaption = 34.0f;  // still on one line in a side button

// Above its own seat, in the podium's order (3, 1, 2, 4 from the left) and with the shape and
// colour on the seat's front, clear of the figure standing there.
Ref<AnimationController> seatIndicator(SceneObject& parent, const char* name, int slot) {
  static constexpr std::array<float, 4> kSeatX{-80.0f, 80.0f, -240.0f, 240.0f};
  SceneObject& o = element(parent, name, {0.5f, 0.0f}, {kSeatX[static_cast<std::size_t>(slot - 1)], 200.0f}, {64, 64});
  o.add<UIImage>(slotColor(slot), slotImageShape(slot));
  auto& indicator = o.add<AnimationController>();
  indicator.setEnabled(false);
  o.add<SeatIndicator>();
  return &indicator;
}

}  // namespace

void buildMenuUi(Multiplayer& m) {
  Scene& s = m.scene();
  // The menu's own event system, and the template of the copy shown after a match.
  const Scene::Builder events = [](SceneObject& root) { root.add<EventSystem>(); };
  events(s.create("EventSystem"));
  m.interface().SistemaEventi = s.addTemplate("EventSystem", events);

  SceneObject& canvas = s.create("Canvas");
  canvas.add<Canvas>();
  // What stands straight on the canvas (notices, hints) keeps within the smallest windows too.
  canvas.add<FitBox>(kCanvasDesign);
  UIRect::stretch(canvas);
  auto& screens = canvas.add<AnimationController>();
  // The menu's panels open and close on the camera rig's controller, where the match opens the
  // final results.
  SceneObject& rig = *m.interface().GraficaMenu.CameraUI;
  AnimationController& panels = *rig.get<AnimationController>();
  auto& menuPanels = rig.add<AnimazioneUI>();
  auto& binding = canvas.add<MenuScreens>();
  binding.match = &m;
  binding.screens = &screens;
  binding.panels = &menuPanels;

  SceneObject& menu = panel(canvas, "MenuPrincipale", screens, "Menu");
  // The menu's own controls, which make way for the shop and the gallery.
  SceneObject& home = panel(menu, "Home", screens, "Home");
  screens.setBool("Home", true);
  onPlate(text(home, "Titolo", {0.5f, 0.0f}, {0, 160}, {400, 90}, "PARTY", 80.0f));
  Button& play = button(
      home, "Play", {0.5f, 0.5f}, {0, kMenuRow1}, "Play", Color{0.15f, 0.65f, 0.3f, 1},
      [&m, &menuPanels] {
        menuPanels.CercaGiocatori();
        m.CercaGiocatori();
      },
      kMenuMiddle);
  play.object().add<FirstFocus>(true);  // Enter on the menu plays, as a desktop player expects
  buildSignInUi(m, home, play);
  buildRejoinOffer(m, home, {0, kMenuRow3}, kMenuMiddle);
  button(
      home, "BottoneImpostazioni", {0.5f, 0.5f}, {0, kMenuRow2}, "Settings", Color{0.3f, 0.35f, 0.5f, 1},
      [&menuPanels] { menuPanels.ApriImpostazioni(); }, kMenuMiddle);
  button(
      home, "BottoneCrediti", {1.0f, 1.0f}, {-110, -40}, "Credits", Color{0.3f, 0.35f, 0.5f, 1},
      [&menuPanels] { menuPanels.ApriCrediti(); }, kMenuCorner);
  // The balances, for the menu, the shop and the gallery; they make way for the panels over them.
  SceneObject& balances = panel(menu, "Saldi", screens, "Saldi");
  m.interface().Shop.SoldiTotT = &onPlate(text(balances, "SoldiTot", {1.0f, 0.0f}, {-80, 40}, {130, 44}, "0", 34.0f));
  m.interface().Shop.GemmeTotT = &onPlate(text(balances, "GemmeTot", {1.0f, 0.0f}, {-80, 86}, {130, 44}, "0", 34.0f));
  onPlate(text(balances, "Monete", {1.0f, 0.0f}, {-205, 40}, {110, 44}, "Coins", 28.0f));
  onPlate(text(balances, "Gemme", {1.0f, 0.0f}, {-205, 86}, {110, 44}, "Gems", 28.0f));

  SceneObject& lobby = panel(canvas, "Lobby", panels, "Play");
  m.interface().GraficaMenu.TempoRicercaGiocatori = &onPlate(text(
      lobby, "TempoRicercaGiocatori", {0.5f, 0.0f}, {0, 120}, {820, 70}, "Waiting for other players... (0)", 48.0f));
  m.interface().GraficaMenu.Pg1Loggato = seatIndicator(lobby, "Pg1Loggato", 1);
  m.interface().GraficaMenu.Pg2Trovato = seatIndicator(lobby, "Pg2Trovato", 2);
  m.interface().GraficaMenu.Pg3Trovato = seatIndicator(lobby, "Pg3Trovato", 3);
  m.interface().GraficaMenu.Pg4Trovato = seatIndicator(lobby, "Pg4Trovato", 4);
  s.create("PgAttesa").add<LobbyFigure>().match = &m;
  button(lobby, "Stop", {0.5f, 1.0f}, {0, -40}, "Stop", Color{0.8f, 0.25f, 0.2f, 1},
         [&m, &menuPanels] {
           m.FermaRicercaGiocatori();
           menuPanels.ArrestaRicerca();
         },
         {220, 60})
      .object()
      .add<CancelButton>();

  // The status line stays from the search through the seats to the draw.
  SceneObject& status = panel(canvas, "Stato", screens, "Stato");
  m.interface().GraficaMenu.TempoCooldownLivelli =
      &shadowedText(status, "TempoCooldownLivelli", {0.5f, 0.0f}, {0, 190}, {820, 60}, 40.0f, colors::white);

  buildDrawScreen(m, canvas, screens);
  buildCountdown(m, canvas, screens);
  SceneObject& match = panel(canvas, "Partita", screens, "Partita");
  for (int slot = 1; slot <= 4; ++slot) {
    UIText& name =
        text(match, "NomePg" + std::to_string(slot), {slotColumn(slot), 0.0f}, {0, 40}, {160, 50}, "", 26.0f);
    // Narrow enough to leave the timer between the middle two.
    name.wrap = false;
    // On a plate of the slot's colour, which carries the colour at any contrast.
    name.plate = slotColor(slot);
    name.color = inkOn(slotColor(slot));
    name.object().add<NomePg>().NumPg = slot;
    m.interface().NomiPgT[static_cast<std::size_t>(slot - 1)] = &name;
  }

  buildResultsScreen(m, canvas, screens);
  buildMatchEndScreen(m, canvas, panels);
  buildPlayHud(m, canvas);
  buildPlayNotices(m, canvas);

  captionSize(button(home, "GiocaAmici", {0.5f, 0.5f}, {kMenuSideX, kMenuRow1}, "Play with friends",
                     Color{0.2f, 0.45f, 0.8f, 1}, buildFriendsPanel(m, canvas, screens), kMenuSide),
              kLongCaption);
  captionSize(button(home, "BottoneClassifica", {0.5f, 0.5f}, {-kMenuSideX, kMenuRow1}, "Leaderboard",
                     Color{0.75f, 0.6f, 0.15f, 1}, buildLeaderboard(m, canvas, screens, menuPanels), kMenuSide),
              kLongCaption);
  buildSettings(m, canvas, menuPanels);
  buildPausePanel(m, menuPanels);
  button(home, "BottoneShop", {0.5f, 0.5f}, {-kMenuSideX, kMenuRow2}, "Shop", Color{0.85f, 0.55f, 0.1f, 1},
         buildShop(m, canvas, screens, menuPanels), kMenuSide);
  button(home, "BottoneSkin", {0.5f, 0.5f}, {kMenuSideX, kMenuRow2}, "Skins", Color{0.55f, 0.3f, 0.75f, 1},
         buildGallery(m, canvas, screens, menuPanels), kMenuSide);
  buildCredits(canvas, menuPanels);
  binding.menuFigure = s.find("PgMenu");

  SceneObject& error = element(canvas, "ErroreConnessione", {0.5f, 1.0f}, {0, -230}, {760, 80});
  error.add<UIImage>(Color{0.75f, 0.1f, 0.1f, 0.9f});
  SceneObject& errorText = s.create("Testo", &error);
  UIRect::stretch(errorText);
  errorText.add<UIText>("No connection: check your network and try again", 30.0f);
  error.setActive(false);
  m.interface().GraficaMenu.ErroreConnessione = &error;

  binding.backHint = &shadowedText(canvas, "AvvisoIndietro", {0.5f, 1.0f}, {0, -40}, {600, 50}, 32.0f, colors::white);

  SceneObject& ping = element(canvas, "TestoPing", {0.0f, 0.0f}, {110, 30}, {200, 40});
  ping.add<UIText>("", 26.0f).alignment = TextAlign::Left;
  ping.add<PingConnessione>();
  ping.setActive(false);
  m.interface().Impostazioni.TestoPing = &ping;
}

}  // namespace party::content
