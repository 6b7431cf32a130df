#pragma once
#include <array>

namespace party {

// The crown, the bomb and the ball keep four holder flags by slot; where several are set, the
// lowest slot counts. Returns that slot (1..4), or 0 when no flag is set.
int holderSlot(const std::array<bool, 4>& flags);

}  // namespace party
