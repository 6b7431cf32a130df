/*
 * Builds the panel shown at the end of a match once, then keeps it current with two per-frame
 * components. The builder hands its text widgets to the match's interface fields, and the values
 * arrive through those from outside this code. A slot's place text is then read back: placeOf
 * turns it into a rank, PlacementRows moves the rows by it and MedalColour tints the badge by it.
 * Names and totals mirror texts the match already holds, whose references are taken while
 * building, so the name texts in NomiPgT have to exist before buildMatchEndScreen runs.
 */
#include "content/screens/MatchEndScreen.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "content/art/Palette.h"
#include "content/screens/AdControls.h"
#include "content/screens/ScreenWidgets.h"
#include "content/screens/SlotBadge.h"
#include "content/screens/UiBuild.h"
#include "platform/ui/FirstFocus.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace party::content {

namespace {

// The standings, the coins and a column of buttons side by side within the least room a screen
// has (kScreenDesign).
constexpr float kRowTop = 66.0f;
constexpr float kRowStep = 48.0f;
constexpr float kRowWidth = 400.0f;
constexpr float kCoinsWidth = 190.0f;
constexpr Color kCard{0.06f, 0.07f, 0.12f, 0.82f};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1};

// The index in this table is the rank, so "1°" is 0 and "4°" is 3. The comparison is exact: a
// place written in another form counts as unknown.
const std::array<std::string, 4> kPlaces{"1°", "2°", "3°", "4°"};

// Unknown texts sort last.
int placeOf(const Ref<UIText>& t) {
  // A null reference and an unmatched text both end at end(), which makes the result 4, one past
  // the last real rank. Code that indexes by this result needs five entries.
  const auto it = t ? std::find(kPlaces.begin(), kPlaces.end(), t->text) : kPlaces.end();
  return static_cast<int>(it - kPlaces.begin());
}

// Slots count from 1 to 4 while the arrays count from 0, hence i. The row starts at its slot's
// position, slot 3 at 66 + 48 * 2 = 162, until PlacementRows moves it.
void placementRow(Multiplayer& m, SceneObject& card, PlacementRows& order, int slot) {
  const auto i = static_cast<std::size_t>(slot - 1);
  SceneObject& row = element(card, "Posto" + std::to_string(slot), {0.5f, 0.0f},
                             {0, kRowTop + kRowStep * static_cast<float>(slot - 1)}, {kRowWidth, kRowStep});
  SceneObject& medal = element(row, "Medaglia", {0.0f, 0.5f}, {34, 0}, {44, 44});
  medal.add<UIImage>(colors::grey, UIImage::Shape::Circle);
  UIText& place = text(medal, "PosPg", {0.5f, 0.5f}, {0, 0}, {44, 44}, "", 24.0f);
  place.color = Color{0.1f, 0.08f, 0.05f, 1};
  medal.add<MedalColour>().place = &place;
  // The match writes this same text object that the medal and the sorting read, so setting the
  // place is enough to recolour and reorder the row.
  m.interface().Round.PosPgPartitaTerminata[i] = &place;

  slotBadge(row, "Forma", {0.0f, 0.5f}, {84, 0}, 28, slot, slotColor(slot));
  UIText& name = text(row, "Nome", {0.0f, 0.5f}, {212, 0}, {196, 44}, "", 26.0f);
  name.alignment = TextAlign::Left;
  name.wrap = false;
  name.object().add<MirrorText>().source = m.interface().NomiPgT[i];
  UIText& total = text(row, "Totale", {1.0f, 0.5f}, {-56, 0}, {90, 44}, "", 30.0f);
  total.alignment = TextAlign::Right;
  total.object().add<MirrorText>().source = m.interface().Round.PuntT[i];

  order.rows[i] = row.get<UIRect>();
  order.places[i] = &place;
}

// A caption over a value, in the coins card.
UIText& figure(SceneObject& card, const char* name, const char* caption, float y, float size, Color color) {
  // The caption's object is named after the value with "Etichetta" added, which keeps the plain
  // name for the value itself. The value sits 42 units under its caption: y = 18 puts it at 60.
  text(card, std::string(name) + "Etichetta", {0.5f, 0.0f}, {0, y}, {kCoinsWidth - 10, 30}, caption, 24.0f).color =
      Color{0.8f, 0.82f, 0.9f, 1};
  UIText& value = text(card, name, {0.5f, 0.0f}, {0, y + 42}, {kCoinsWidth - 10, 60}, "", size);
  value.color = color;
  return value;
}

}  // namespace

// Does nothing when the camera rig or its controller is absent, so it may be called before the
// interface is wired.
void closeFinalResults(Multiplayer& m) {
  if (!m.interface().GraficaMenu.CameraUI) return;
  if (auto* rig = m.interface().GraficaMenu.CameraUI->get<AnimationController>()) rig->setBool("PartitaFinita", false);
}

// The panel listens to the controller passed in, while closeFinalResults clears the bool on the
// one found on CameraUI. Both have to be the same controller, or the return button would leave the
// panel showing.
void buildMatchEndScreen(Multiplayer& m, SceneObject& canvas, AnimationController& panels) {
  SceneObject& p = panel(canvas, "FinePartita", panels, "PartitaFinita");
  onPlate(text(p, "Titolo", {0.5f, 0.0f}, {0, 82}, {600, 44}, "Match over", 32.0f)).color =
      Color{0.85f, 0.87f, 0.95f, 1};
  UIText& sentence = onPlate(text(p, "Posizione", {0.5f, 0.0f}, {0, 138}, {820, 64}, "", 52.0f));
  sentence.color = kGold;
  m.interface().Round.Posizione = &sentence;

  // Low on the screen, so the avatars cheering and sulking on the podium stay in sight.
  SceneObject& card = element(p, "Classifica", {0.5f, 1.0f}, {-215, -145}, {kRowWidth, 270});
  card.add<UIImage>(kCard).cornerRadius = 20.0f;
  text(card, "Titolo", {0.5f, 0.0f}, {0, 30}, {kRowWidth - 20, 40}, "Final standings", 28.0f);
  auto& order = card.add<PlacementRows>();
  order.top = kRowTop;
  order.step = kRowStep;
  for (int slot = 1; slot <= 4; ++slot) placementRow(m, card, order, slot);

  // Offsets are to the middle of a card: the standings end at -215 + 200 = -15 and this card
  // starts at 112 - 95 = 17, which leaves 32 units between them.
  SceneObject& coins = element(p, "Monete", {0.5f, 1.0f}, {112, -145}, {kCoinsWidth, 270});
  coins.add<UIImage>(kCard).cornerRadius = 20.0f;
  m.interface().Round.SoldiRoundFinito = &figure(coins, "SoldiRoundFinito", "Coins won", 18, 52.0f, kGold);
  m.interface().Round.SoldiTotRoundFinito = &figure(coins, "SoldiTotRoundFinito", "Coins", 112, 40.0f, colors::white);
  m.interface().Round.GemmeTotRoundFinito =
      &figure(coins, "GemmeTotRoundFinito", "Gems", 198, 40.0f, Color{0.45f, 0.9f, 1.0f, 1});
  buildAdControls(m, p, coins);

  button(p, "RicaricaGioco", {1.0f, 1.0f}, {-110, -55}, "Menu", Color{0.15f, 0.65f, 0.3f, 1},
         [&m] {
           closeFinalResults(m);
           m.RicaricaGioco();
         },
         {200, 90})
      .object()
      .add<FirstFocus>();
}

void PlacementRows::OnFrame() {
  std::array<int, 4> slots{};
  std::iota(slots.begin(), slots.end(), 0);
  // Sorts slot indices and leaves the rows array alone, so rows and places stay matched by slot.
  // With places "2°", "1°", "2°" and an empty text the ranks are 1, 0, 1, 4: slot 2 goes to the
  // top, then slots 1, 3 and 4.
  std::stable_sort(slots.begin(), slots.end(), [this](int a, int b) {
    return placeOf(places[static_cast<std::size_t>(a)]) < placeOf(places[static_cast<std::size_t>(b)]);
  });
  // Only the vertical offset changes. A missing row is skipped, but its position stays reserved.
  for (std::size_t k = 0; k < slots.size(); ++k)
    if (const auto& row = rows[static_cast<std::size_t>(slots[k])]) row->offset.y = top + step * static_cast<float>(k);
}

void MedalColour::OnFrame() {
  // The fifth colour repeats the fourth for rank 4, the unknown or still empty place; without it
  // the lookup would run past the table.
  static constexpr std::array<Color, 5> kMedals{Color{1.0f, 0.8f, 0.2f, 1}, Color{0.78f, 0.8f, 0.85f, 1},
                                                Color{0.82f, 0.52f, 0.3f, 1}, Color{0.5f, 0.5f, 0.55f, 1},
                                                Color{0.5f, 0.5f, 0.55f, 1}};
  if (auto* image = object().get<UIImage>()) image->color = kMedals[static_cast<std::size_t>(placeOf(place))];
}

}  // namespace party::content
