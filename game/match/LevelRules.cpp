/*
 * Holds the round rules that levels share: the box an avatar may be in, scoring, the timer with
 * its texts, and the end tests. It keeps no data of its own; the functions work on the match state
 * of the controller they are given. The timer checks for the match owner itself, while
 * survivorTick, lastOutRule and allOut do not, so their caller decides where they run.
 */
#include "game/match/LevelRules.h"

#include <algorithm>

#include <glm/common.hpp>

#include "game/match/Multiplayer.h"
#include "game/match/NumberFormat.h"
#include "game/match/OwnerDecisions.h"
#include "platform/app/App.h"
#include "platform/navigation/NavSurface.h"

namespace party {

namespace {
// Round the solid parts: a shove or a wall off the edge and a fall well below the floor, or a jump.
// Levels stand a hundred apart, so this still tells one from another.
constexpr Vec3 kBelow{25.0f, 60.0f, 25.0f};
// A level with solid parts from y 0 to 3 gets a box from -60 to 18, and 25 more on each side.
constexpr Vec3 kAbove{25.0f, 15.0f, 25.0f};
}  // namespace

bool LevelArea::holds(const Vec3& at) const {
  return glm::all(glm::greaterThanEqual(at, min)) && glm::all(glm::lessThanEqual(at, max));
}

std::optional<LevelArea> LevelRules::area(const SceneObject& root) const {
  const TriangleMesh solid = gatherStaticSurface(root);
  if (solid.vertices.empty()) return std::nullopt;
  // Starts from a real vertex: a box started at zero would stretch to the world's origin.
  LevelArea box{solid.vertices.front(), solid.vertices.front()};
  for (const Vec3& v : solid.vertices) {
    box.min = glm::min(box.min, v);
    box.max = glm::max(box.max, v);
  }
  return box.grown(kBelow, kAbove);
}

MatchState& LevelRules::state(Multiplayer& m) {
  // A reference, so what a level writes here changes the match itself.
  return m.state_;
}

void LevelRules::allOut(Multiplayer& m) {
  for (int slot = 1; slot <= 4; ++slot) m.setOut(slot);
}

void LevelRules::survivorTick(Multiplayer& m) {
  m.state_ = owner::survivorsScore(m.state_);
}

void LevelRules::lastOutRule(Multiplayer& m) {
  m.state_ = owner::lastOneOut(m.state_);
}

void LevelRules::timerRoutine(Multiplayer& m) {
  // The frame that reaches 0 still writes the texts; later ones return here. Clients that are not
  // the owner just show the value they hold.
  if (m.state_.TempoLivello <= 0.0f) return;
  if (m.matchOwner()) m.state_ = owner::roundTimerDown(m.state_, m.app().time().deltaTime());
  timerTexts(m);
}

void LevelRules::timerTexts(Multiplayer& m) {
  m.TestoTempoLivello->text = format0(m.state_.TempoLivello);
  scoreTexts(m);
}

void LevelRules::scoreTexts(Multiplayer& m) {
  for (const Slot s : kSlots) m.PuntT[s]->text = format0(m.state_.PuntAttualiRound[s]);
}

bool LevelRules::timeIsOut(const Multiplayer& m) {
  // Also true while the timer has not been set above 0.
  return m.state_.TempoLivello <= 0.0f;
}

bool LevelRules::everyoneOut(const Multiplayer& m) {
  return std::all_of(m.state_.Caduto.begin(), m.state_.Caduto.end(), [](bool out) { return out; });
}

}  // namespace party
