/*
 * Lays out the leaderboard card once and hands its text objects to the leaderboard component,
 * which holds them from then on as the places for names and wins. The rows start as dashes.
 * Opening shows the panel, hides the menu's home controls and then asks the component to display
 * the board; Back reverses the first two and tells the component it was left. The line for an
 * empty board watches the component's row count by itself.
 */
#include "content/screens/LeaderboardScreen.h"

#include <string>

#include "content/screens/UiBuild.h"
#include "game/services/ClassificaOnline.h"
#include "platform/base/Check.h"
#include "platform/ui/CancelButton.h"
#include "platform/ui/UIImage.h"

namespace party::content {

namespace {

constexpr const char* kParameter = "Classifica";
// Twelve lines on a card within the least room a screen has (kScreenDesign).
constexpr glm::vec2 kCardSize{820, 470};
// Offsets from the card's centre, y downwards. Ten rows of 27 run from -141 to 102, which leaves
// the own row at 136 a gap of 7 under the last one.
constexpr float kFirstRow = -141.0f;
constexpr float kRowStep = 27.0f;
constexpr float kOwnRow = 136.0f;
constexpr float kFont = 22.0f;
constexpr Color kCard{0.08f, 0.1f, 0.18f, 1.0f};
constexpr Color kStripe{1, 1, 1, 0.05f};
constexpr Color kOwnBand{0.2f, 0.45f, 0.8f, 0.55f};
constexpr Color kGold{1, 0.84f, 0.2f, 1};

// One line of the table: place, name, wins.
struct Row {
  UIText& place;
  UIText& name;
  UIText& wins;
};

// The columns span -360 to -260, -240 to 200 and 230 to 370, so long texts have their own room
// within the card's half width of 410.
Row row(SceneObject& card, const std::string& name, float y, const std::string& place) {
  UIText& p = text(card, name + "Posizione", {0.5f, 0.5f}, {-310, y}, {100, kRowStep - 2}, place, kFont);
  UIText& n = text(card, name + "Nome", {0.5f, 0.5f}, {-20, y}, {440, kRowStep - 2}, "-", kFont);
  n.alignment = TextAlign::Left;
  UIText& w = text(card, name + "Vittorie", {0.5f, 0.5f}, {300, y}, {140, kRowStep - 2}, "-", kFont);
  return {p, n, w};
}

void band(SceneObject& card, const std::string& name, float y, Color color) {
  element(card, name, {0.5f, 0.5f}, {0, y}, {kCardSize.x - 20, kRowStep}).add<UIImage>(color);
}

void header(SceneObject& card) {
  text(card, "TitoloClassifica", {0.5f, 0.5f}, {0, -206}, {600, 44}, "Leaderboard", 36.0f);
  // Made with the same function as the data rows, one step above the first, so the headings keep
  // to their columns.
  const Row h = row(card, "Intestazione", kFirstRow - kRowStep, "#");
  h.name.text = "Player";
  h.wins.text = "Wins";
  for (UIText* t : {&h.place, &h.name, &h.wins}) t->color = Color{0.7f, 0.75f, 0.85f, 1};
}

}  // namespace

std::function<void()> buildLeaderboard(Multiplayer& m, SceneObject& canvas, AnimationController& screens,
                                       AnimazioneUI& menuPanels) {
  // The component must already be on the controller's object: its fields are filled below.
  auto* board = m.object().get<ClassificaOnline>();
  check(board != nullptr, "the leaderboard screen needs the leaderboard component on the match controller");
  SceneObject& screen =
      panel(canvas, "PannelloClassifica", *menuPanels.object().get<AnimationController>(), kParameter);
  SceneObject& card = element(screen, "SfondoClassifica", {0.5f, 0.5f}, {0, 0}, kCardSize);
  card.add<UIImage>(kCard);
  header(card);
  for (int i = 0; i < 10; ++i) {
    const float y = kFirstRow + kRowStep * static_cast<float>(i);
    // Rows 0, 2, 4, 6 and 8 get a stripe.
    if (i % 2 == 0) band(card, "RigaClassifica" + std::to_string(i), y, kStripe);
    const Row r = row(card, "RigaClassifica" + std::to_string(i), y, std::to_string(i + 1) + "°");
    if (i < 3) r.place.color = kGold;
    // Row holds references, so this is the address of the text in the scene and stays good after r
    // goes out of scope at the end of the pass.
    board->Nickname[static_cast<std::size_t>(i)] = &r.name;
    board->Punteggio[static_cast<std::size_t>(i)] = &r.wins;
  }
  // The own row stands apart in a band of its own, with its place from the server.
  band(card, "RigaClassificaPropria", kOwnRow, kOwnBand);
  const Row own = row(card, "ClassificaPropria", kOwnRow, "-");
  board->PosizionePropria = &own.place;
  board->NicknameProprio = &own.name;
  board->PunteggioProprio = &own.wins;

  // An empty board says so rather than showing dashes alone.
  UIText& none = text(card, "NessunaVittoria", {0.5f, 0.5f}, {0, kFirstRow + kRowStep * 4.5f}, {600, 40}, "", 28.0f);
  none.plate = kCard;
  none.object().add<NoWinsLine>().board = board;

  SceneObject& error = element(card, "ErroreCaricamentoClassifica", {0.5f, 0.5f}, {0, 170}, {kCardSize.x - 20, 32});
  error.add<UIImage>(Color{0.75f, 0.1f, 0.1f, 0.9f});
  text(error, "Testo", {0.5f, 0.5f}, {0, 0}, {kCardSize.x - 40, 30},
       "The leaderboard could not be loaded. Check your connection and open it again.", 20.0f);
  // Hidden until the component, given the object on the next line, shows it. It spans 154 to 186,
  // between the own row and the Back button.
  error.setActive(false);
  board->ErroreCaricamentoClassifica = &error;

  Button& back = button(card, "ChiudiClassifica", {0.5f, 0.5f}, {0, 209}, "Back", Color{0.3f, 0.35f, 0.5f, 1},
                        [&screens, &menuPanels, board] {
                          menuPanels.ChiudiClassifica();
                          screens.setBool("Home", true);
                          board->EsciClassifica();
                        },
                        {200, 40});
  captionSize(back, 28.0f).object().add<CancelButton>();
  return [&screens, &menuPanels, board] {
    menuPanels.ApriClassifica();
    screens.setBool("Home", false);
    board->VisualizzaClassifica();
  };
}

void NoWinsLine::OnFrame() {
  // Only a count of exactly 0 shows the line. The text is written again each frame, so it clears
  // itself as soon as rows arrive.
  if (auto* t = object().get<UIText>()) t->text = board && board->loadedRows == 0 ? "No wins yet" : "";
}

}  // namespace party::content
