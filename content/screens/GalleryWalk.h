#pragma once
#include "game/match/Multiplayer.h"
#include "platform/scene/Component.h"

namespace party::content {

// The skin the last chest gave, by gallery index, until the gallery has opened on it; -1 when
// none is waiting. On the controller's object, where the shop and the gallery both reach it.
class LastWon : public Component {
 public:
  int galleryIndex = -1;
};
LastWon& lastWon(Multiplayer& m);

// Steps the gallery's row to this figure, as presses of its arrows would.
void walkGalleryTo(Multiplayer& m, int galleryIndex);

}  // namespace party::content
