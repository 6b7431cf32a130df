#pragma once
#include "platform/scene/Component.h"

namespace party {

// Marks a button as its screen's main way on: the first Tab or arrow lands on it, wherever it
// stands in reading order.
class FirstFocus : public Component {};

}  // namespace party
