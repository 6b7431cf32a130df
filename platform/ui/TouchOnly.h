#pragma once
#include "platform/scene/Component.h"

namespace party {

// Marks a control made for fingers (the on-screen stick, the punch button): it is drawn and
// pressed only while the player plays by pointer, and gives way while keys or a gamepad drive.
class TouchOnly : public Component {};

}  // namespace party
