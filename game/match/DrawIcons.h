#pragma once
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/ui/UIImage.h"

namespace party {

class Random;

// The draw screen's show of the owner's draw: five random highlights half a second apart, never
// the same icon twice running, then the drawn level alone; only the first step due is taken in a
// frame. It decides nothing: it shows the level the match state holds.
struct DrawIcons {
  enum class Step { None, Tick, Over };

  int LivelloSelRandom = 0;
  int LivelloSelPrec = 0;
  bool Sel1 = false, Sel2 = false, Sel3 = false, Sel4 = false, Sel5 = false, Sel6 = false;

  // One frame, `seconds` into the draw, with `drawn` the level drawn: Tick when a step lit an icon
  // (its sound is due), Over once every step is shown and the draw's four seconds are up.
  Step frame(float seconds, int drawn, const std::vector<Ref<UIImage>>& icons, Random& random);
  // The steps shown again from the first, at the next draw.
  void rewind() { Sel1 = Sel2 = Sel3 = Sel4 = Sel5 = Sel6 = false; }

 private:
  bool step(bool& done, float after, float seconds, const std::vector<Ref<UIImage>>& icons, Random& random,
            Step& taken);
};

}  // namespace party
