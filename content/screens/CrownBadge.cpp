/*
 * Draws a crown from plain shapes on a score box and shows it while that slot holds the crown.
 * Each badge asks the match for the holder every frame, so a change of hands needs no message
 * between badges.
 */
#include "content/screens/CrownBadge.h"

#include "content/screens/UiBuild.h"
#include "game/minigames/Corona.h"
#include "game/minigames/Holder.h"

namespace party::content {

namespace {

constexpr Color kGold{1.0f, 0.8f, 0.1f, 1};
constexpr Color kBacking{0.06f, 0.07f, 0.12f, 0.9f};

}  // namespace

// Outside play the answer is 0, even if the crown still names a holder.
int CrownBadge::holder(const Multiplayer& m) {
  const Corona* crown = m.levelParts().Livello0.CoronaScript.get();
  return crown && m.phase() == Multiplayer::Phase::Play ? holderSlot(crown->CoronaPresaPg) : 0;
}

void CrownBadge::OnFrame() {
  if (!crown) return;
  const bool shown = match && box && box->enabled() && holder(*match) == slot;
  // Switches the drawing only, not the object carrying this component, and only on a change.
  if (crown->activeSelf() != shown) crown->setActive(shown);
}

void buildCrownBadge(Multiplayer& m, SceneObject& scoreBox, int slot) {
  // On the box's top right corner, on a dark disc: it reads on every slot's colour, and clears
  // the round timer beside the middle boxes.
  SceneObject& crown = element(scoreBox, "CoronaPunteggio", {1.0f, 0.0f}, {-6, 6}, {52, 52});
  crown.add<UIImage>(kBacking, UIImage::Shape::Circle).raycastTarget = false;
  element(crown, "Fascia", {0.5f, 0.5f}, {0, 9}, {32, 10}).add<UIImage>(kGold).raycastTarget = false;
  // Three points, 12 wide and 11 apart, so neighbours overlap by 1 and leave no gap.
  for (float x : {-11.0f, 0.0f, 11.0f})
    element(crown, "Punta", {0.5f, 0.5f}, {x, -3}, {12, 18})
        .add<UIImage>(kGold, UIImage::Shape::Triangle)
        .raycastTarget = false;
  crown.setActive(false);
  auto& badge = scoreBox.add<CrownBadge>();
  badge.match = &m;
  badge.box = scoreBox.get<UIImage>();
  badge.crown = &crown;
  badge.slot = slot;
}

}  // namespace party::content
