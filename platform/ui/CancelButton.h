#pragma once
#include "platform/scene/Component.h"

namespace party {

// Marks a button as its panel's way back: Escape and the gamepad's B press the topmost one
// that takes presses, instead of arming the back key.
class CancelButton : public Component {};

}  // namespace party
