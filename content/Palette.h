#pragma once
#include "platform/render/Color.h"

namespace party::content {

// Slot colours, told apart by hue and lightness: red, blue, yellow, green.
Color slotColor(int slot);
// The body colour of each of the 28 skins.
Color skinColor(int skin);

}  // namespace party::content
