/*
 * Builds the round's results card and keeps its four score bars in step with the match.
 * buildResultsScreen makes one row per slot and hands the row's total and round-points texts to
 * the match's interface, through which they are written. The bars aren't written from outside:
 * each ScoreBar reads the match's state every frame and sets its two widths.
 */
#include "content/screens/ResultsScreen.h"

#include <algorithm>
#include <string>

#include "content/art/Palette.h"
#include "content/screens/ScreenWidgets.h"
#include "content/screens/SlotBadge.h"
#include "content/screens/UiBuild.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace party::content {

namespace {

// Four compact rows within the least room a screen has (kScreenDesign), low enough to leave the
// podium in sight.
constexpr float kRowHeight = 36.0f;
constexpr float kBarHeight = 26.0f;
constexpr float kBarWidth = 330.0f;
constexpr Color kCard{0.06f, 0.07f, 0.12f, 0.82f};
constexpr Color kTrack{1, 1, 1, 0.12f};

// Moves each channel 55 % of the way to white, so 0.2 becomes 0.64; alpha is set to 1 whatever it
// was.
Color lighter(Color c) {
  return {c.r + (1 - c.r) * 0.55f, c.g + (1 - c.g) * 0.55f, c.b + (1 - c.b) * 0.55f, 1};
}

// Starts with no width. The pivot on the left edge makes the bar grow to the right when ScoreBar
// sets its size.
SceneObject& bar(SceneObject& row, const char* name, Color color) {
  SceneObject& o = element(row, name, {0.0f, 0.5f}, {0, 0}, {0, kBarHeight});
  o.get<UIRect>()->pivot = {0.0f, 0.5f};
  o.add<UIImage>(color).cornerRadius = 8.0f;
  return o;
}

void resultRow(Multiplayer& m, SceneObject& card, int slot) {
  const auto i = static_cast<std::size_t>(slot - 1);
  // Row centres lie 58, 94, 130 and 166 below the card's top, within its height of 200.
  SceneObject& row = element(card, "Riga" + std::to_string(slot), {0.5f, 0.0f},
                             {0, 58 + kRowHeight * static_cast<float>(slot - 1)}, {800, kRowHeight});
  slotBadge(row, "Forma", {0.0f, 0.5f}, {24, 0}, 30, slot, slotColor(slot));
  UIText& name = text(row, "Nome", {0.0f, 0.5f}, {150, 0}, {190, 34}, "", 24.0f);
  name.alignment = TextAlign::Left;
  name.wrap = false;
  name.object().add<MirrorText>().source = m.interface().NomiPgT[i];

  SceneObject& track = element(row, "Barra", {0.0f, 0.5f}, {250, 0}, {kBarWidth, kBarHeight});
  track.get<UIRect>()->pivot = {0.0f, 0.5f};
  track.add<UIImage>(kTrack).cornerRadius = 8.0f;
  auto& scoreBar = track.add<ScoreBar>();
  scoreBar.match = &m;
  scoreBar.slot = slot;
  scoreBar.width = kBarWidth;
  // Made before the "Prima" bar on purpose: the gain runs from the left edge under the whole shown
  // total, and the earlier total has to lie over its start.
  scoreBar.gain = bar(track, "Guadagno", lighter(slotColor(slot))).get<UIRect>();
  scoreBar.before = bar(track, "Prima", slotColor(slot)).get<UIRect>();

  UIText& total = text(row, "PuntT", {1.0f, 0.5f}, {-140, 0}, {100, 34}, "0", 30.0f);
  total.alignment = TextAlign::Right;
  m.interface().Round.PuntT[i] = &total;
  SceneObject& pill = element(row, "Round", {1.0f, 0.5f}, {-46, 0}, {76, 30});
  pill.add<UIImage>(Color{1.0f, 0.82f, 0.25f, 1}).cornerRadius = 15.0f;
  UIText& gained = text(pill, "PuntRoundT", {0.5f, 0.5f}, {0, 0}, {76, 30}, "", 22.0f);
  gained.color = Color{0.15f, 0.1f, 0.0f, 1};
  m.interface().Round.PuntRoundT[i] = &gained;
}

}  // namespace

void buildResultsScreen(Multiplayer& m, SceneObject& canvas, AnimationController& screens) {
  SceneObject& p = panel(canvas, "Risultati", screens, "Risultati");
  // Low on the screen, so the avatars on the podium stay in sight above it.
  SceneObject& card = element(p, "Scheda", {0.5f, 1.0f}, {0, -108}, {840, 200});
  card.add<UIImage>(kCard).cornerRadius = 20.0f;
  text(card, "Titolo", {0.5f, 0.0f}, {0, 24}, {600, 32}, "Round results", 26.0f);
  for (int slot = 1; slot <= 4; ++slot) resultRow(m, card, slot);
}

void ScoreBar::OnFrame() {
  if (!match || !before || !gain) return;
  const auto i = static_cast<std::size_t>(slot - 1);
  const float shown = std::clamp(match->state().PuntTotaliAnim.values[i], 0.0f, kMatchPointsMax);
  // Capped at `shown`, so the earlier part never reaches past the count-up. With a total of 220,
  // 80 of it from this round, and the count at 180, earlier is 140: the bars are 192.5 and 247.5
  // wide, leaving 55 of gain in sight. At a count of 100 both are equal and no gain shows.
  const float earlier = std::clamp(
      static_cast<float>(match->state().PuntTotali.values[i] - match->state().PuntRound.values[i]), 0.0f, shown);
  before->size.x = width * earlier / kMatchPointsMax;
  gain->size.x = width * shown / kMatchPointsMax;
}

}  // namespace party::content
