/*
 * Plays the draw animation from the elapsed seconds passed in each frame. The Sel flags record
 * which steps are done, so each one fires once until rewind clears them. The highlights are
 * random, and the last step lights the level that was already drawn.
 */
#include "game/match/DrawIcons.h"

#include "game/match/MatchScene.h"
#include "platform/app/Random.h"

namespace party {

namespace {
constexpr Color kIconOn{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kIconOff{0.5f, 0.5f, 0.5f, 1.0f};

void greyIcons(const std::vector<Ref<UIImage>>& icons) {
  for (const Ref<UIImage>& icon : icons) icon->color = kIconOff;
}

int anyIcon(const std::vector<Ref<UIImage>>& icons, Random& random) {
  // The upper bound is the last index, so the list must not be empty.
  return random.range(0, static_cast<int>(icons.size()) - 1);
}
}  // namespace

DrawIcons::Step DrawIcons::frame(float seconds, int drawn, const std::vector<Ref<UIImage>>& icons, Random& random) {
  // The first highlight has no earlier one to differ from, so it skips the repeat test and sets
  // LivelloSelPrec for the next.
  if (seconds > 0.5f && !Sel1) {
    Sel1 = true;
    LivelloSelRandom = LivelloSelPrec = anyIcon(icons, random);
    icons[static_cast<std::size_t>(LivelloSelRandom)]->color = kIconOn;
    return Step::Tick;
  }
  Step taken = Step::None;
  // The first call that returns true ends the chain, even when its draw was a repeat and taken is
  // still None, so a later step cannot overtake it.
  if (step(Sel2, 1.0f, seconds, icons, random, taken) || step(Sel3, 1.5f, seconds, icons, random, taken) ||
      step(Sel4, 2.0f, seconds, icons, random, taken) || step(Sel5, 2.5f, seconds, icons, random, taken))
    return taken;
  if (seconds > 3.0f && !Sel6) {
    greyIcons(icons);
    if (Ref<UIImage> icon = match::at(icons, drawn)) icon->color = kIconOn;
    Sel6 = true;
    return Step::Tick;
  }
  // Over comes back on every further call past four seconds, until the caller stops or rewinds.
  return seconds > 4.0f ? Step::Over : Step::None;
}

// A draw that shows the icon already lit is tried again next frame, and takes no other step.
bool DrawIcons::step(bool& done, float after, float seconds, const std::vector<Ref<UIImage>>& icons, Random& random,
                     Step& taken) {
  if (done || seconds <= after) return false;
  greyIcons(icons);
  LivelloSelRandom = anyIcon(icons, random);
  // With icon 2 lit last and 2 drawn again, done stays false and all icons stay grey for this
  // frame.
  if (LivelloSelRandom == LivelloSelPrec) return true;
  LivelloSelPrec = LivelloSelRandom;
  done = true;
  icons[static_cast<std::size_t>(LivelloSelRandom)]->color = kIconOn;
  taken = Step::Tick;
  return true;
}

}  // namespace party
