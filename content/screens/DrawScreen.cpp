/*
 * Builds the row of nine level tiles, then animates it from state that is set on the tiles from
 * outside. Building appends a tile's image and its played mark to the controller's lists in level
 * order, so a list index stands for a level number. After that the per-frame code is told nothing
 * by calls: it reads a tile's colour to see whether it is highlighted, and counts the active marks
 * to work out the round.
 */
#include "content/screens/DrawScreen.h"

#include <algorithm>
#include <array>

#include "content/screens/LevelIcons.h"
#include "content/screens/ScreenWidgets.h"
#include "content/screens/UiBuild.h"
#include "platform/app/App.h"
#include "platform/base/Check.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FitBox.h"
#include "platform/ui/UIRect.h"

namespace party::content {

namespace {

// Nine tiles in a row within the least room a screen has (kScreenDesign).
constexpr float kTile = 80.0f;
// Tile plus a gap of 12: nine steps make 828 units.
constexpr float kStep = 92.0f;
constexpr float kRowY = 90.0f;  // from the bottom, below the podium
constexpr float kLift = 12.0f;
constexpr glm::vec2 kIconDesign{112.0f, 112.0f};  // the level pictures are drawn for this tile
constexpr int kRounds = 3;
constexpr Color kGlow{1.0f, 0.82f, 0.25f, 0.9f};

const std::array<std::string, kLevels> kNames{"Crown",  "Labyrinth", "Paint", "Drops", "Bomb",
                                              "Blasts", "Hexagons",  "Ball",  "Walls"};

// One line per level, for someone who has never played it.
const std::array<std::string, kLevels> kGuides{
    "Grab the crown and keep it: whoever wears it scores",
    "Race through the maze: the sooner you finish, the more you score",
    "Run over the tiles to paint them your colour: each tile scores",
    "Catch the good things that fall and dodge the bad ones",
    "Touch someone to pass the bomb: its holder is out when it blows",
    "Tiles blow up, more each time: stay on your feet the longest",
    "Hexagons fall away under you: keep moving, stay up the longest",
    "Push the ball into your colour's goal: it then scores for you",
    "Walls sweep across the floor: slip through the gaps and stay on",
};

// The mark is a child of the tile and is returned hidden. Its active state is the record of a
// played level that RoundLabel counts, so activating one for another purpose would change the
// round shown.
SceneObject& playedMark(SceneObject& tile) {
  SceneObject& mark = element(tile, "Fatto", {0.5f, 0.5f}, {0, 0}, {kTile, kTile});
  auto& shade = mark.add<UIImage>(Color{0.05f, 0.05f, 0.08f, 0.6f});
  shade.cornerRadius = 10.0f;
  SceneObject& band = element(mark, "Nastro", {0.5f, 0.5f}, {0, 24}, {kTile, 22});
  band.add<UIImage>(Color{0.75f, 0.15f, 0.15f, 0.95f});
  UIText& t = text(band, "Testo", {0.5f, 0.5f}, {0, 0}, {kTile, 22}, "PLAYED", 16.0f);
  t.wrap = false;
  mark.setActive(false);
  return mark;
}

void levelTile(Multiplayer& m, SceneObject& row, int level) {
  // Level 4 stands in the middle: level 0 lands at -368 and level 8 at +368.
  const float x = (static_cast<float>(level) - 4.0f) * kStep;
  // The slot is the tile's 80 units plus 40 below for the caption, which is centred in that strip
  // at y 100.
  SceneObject& slot = element(row, "Icona" + std::to_string(level), {0.5f, 1.0f}, {x, -kRowY}, {kTile, kTile + 40});
  // Twelve units larger than the tile around the same centre, so a rim of 6 shows on each side.
  auto& glow = element(slot, "Alone", {0.5f, 0.0f}, {0, kTile / 2}, {kTile + 12, kTile + 12}).add<UIImage>(kGlow);
  glow.cornerRadius = 16.0f;
  SceneObject& tileObject = element(slot, "Lv" + std::to_string(level), {0.5f, 0.0f}, {0, kTile / 2}, {kTile, kTile});
  auto& tile = tileObject.add<UIImage>(colors::grey);
  tile.cornerRadius = 10.0f;
  SceneObject& picture = tileObject.scene().create("Disegno", &tileObject);
  UIRect::stretch(picture);
  picture.add<FitBox>(kIconDesign);
  addLevelIcon(picture, level);
  m.interface().GraficaMenu.LvFatti.push_back(&playedMark(tileObject));
  UIText& caption =
      text(slot, "Nome", {0.5f, 0.0f}, {0, kTile + 20}, {kStep, 26}, kNames[static_cast<std::size_t>(level)], 19.0f);
  caption.wrap = false;
  auto& icon = slot.add<DrawIcon>();
  icon.tile = &tile;
  icon.caption = &caption;
  icon.glow = &glow;
  m.interface().GraficaMenu.Lv.push_back(&tile);
}

}  // namespace

const std::string& levelName(int level) {
  check(level >= 0 && level < kLevels, "a level out of 0..8");
  return kNames[static_cast<std::size_t>(level)];
}

void buildDrawScreen(Multiplayer& m, SceneObject& canvas, AnimationController& screens) {
  // Assigned whole, while levelTile appends to its lists, so a second build would leave nine
  // guides but eighteen tiles.
  m.interface().GuidaLivello.assign(kGuides.begin(), kGuides.end());
  SceneObject& row = panel(canvas, "Sorteggio", screens, "Sorteggio");
  element(row, "Striscia", {0.5f, 1.0f}, {0, -kRowY - 4}, {kLevels * kStep + 12, kTile + 84})
      .add<UIImage>(Color{0.06f, 0.07f, 0.12f, 0.7f})
      .cornerRadius = 24.0f;
  for (int level = 0; level < kLevels; ++level) levelTile(m, row, level);
  // Centred 210 above the bottom, it spans 185 to 235 and so clears the strip, whose top is at
  // 176.
  shadowedText(row, "NumeroRound", {0.5f, 1.0f}, {0, -kRowY - 120}, {600, 50}, 36.0f, colors::white)
      .object()
      .add<RoundLabel>()
      .match = &m;
}

void RoundLabel::OnFrame() {
  auto* t = object().get<UIText>();
  if (!t || !match) return;
  const auto& marks = match->interface().GraficaMenu.LvFatti;
  const auto played = std::count_if(marks.begin(), marks.end(), [](const auto& o) { return o && o->activeSelf(); });
  // Capped, so with three levels marked it still reads "Round 3 of 3", not 4.
  t->text = "Round " + std::to_string(std::min<long>(played + 1, kRounds)) + " of " + std::to_string(kRounds);
}

void DrawIcon::OnFrame() {
  if (!tile) return;
  // The tile's red channel is the highlight signal: white passes, the grey it is built with does
  // not. A tint with red above 0.9 would count as lit.
  const bool lit = tile->color.r > 0.9f;
  // Eased, so a highlight that moves on reads as a jump from icon to icon.
  const float target = lit ? 1.0f : 0.0f;
  // Covers a share of the remaining distance: at 60 frames a second 0.3 of it, so 0, 0.3, 0.51.
  // The cap at 1 keeps a long frame from overshooting.
  lift_ += (target - lift_) * std::min(1.0f, app().time().deltaTime() * 18.0f);
  // Set from the resting place of 40 rather than added to, so nothing drifts; fully lifted it is
  // 28, which is higher since y grows downwards.
  if (auto* rect = tile->object().get<UIRect>()) rect->offset.y = kTile / 2 - kLift * lift_;
  if (glow) {
    glow->color.a = kGlow.a * lift_;
    if (auto* rect = glow->object().get<UIRect>()) rect->offset.y = kTile / 2 - kLift * lift_;
  }
  if (caption) caption->color = lit ? kGlow : Color{0.85f, 0.85f, 0.9f, 1};
}

}  // namespace party::content
