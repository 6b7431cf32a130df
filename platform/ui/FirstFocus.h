#pragma once
#include "platform/scene/Component.h"

namespace party {

// Marks a button as its screen's main way on: the first Tab or arrow lands on it, wherever it
// stands in reading order. Eager, it takes the focus as soon as it shows, for a panel opened over
// play, whose first Enter would otherwise go to the match.
class FirstFocus : public Component {
 public:
  explicit FirstFocus(bool takesAtOnce = false) : eager(takesAtOnce) {}
  bool eager;
};

}  // namespace party
