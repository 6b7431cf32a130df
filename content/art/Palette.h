#pragma once
#include <string>

#include "platform/render/Color.h"

namespace party::content {

// Slot colours: red, blue, yellow, green (leaning to blue, which keeps it apart from the red
// for a deuteranope). Simulated at full severity (Machado matrices), the closest pair is 20.7
// CIEDE2000 units apart under protanopia, 14.1 under deuteranopia (red and green) and 21.7
// under tritanopia. Colour alone is still not enough for everyone, so each slot also has a
// shape, shown wherever its colour is.
Color slotColor(int slot);

enum class SlotShape { Circle, Square, Triangle, Diamond };
SlotShape slotShape(int slot);
// The shape as a character of the interface font, for texts.
const char* slotGlyph(int slot);

// The body colour of each of the 28 skins.
Color skinColor(int skin);

// Contrast as the web's accessibility guidelines measure it: 1 (none) to 21 (black on white).
float contrastRatio(Color a, Color b);
// White or black, whichever reads better on this background (at least 4.58:1 on any colour).
Color inkOn(Color background);

}  // namespace party::content
