#include "content/screens/GalleryWalk.h"

#include "game/progress/SaveFormat.h"

namespace party::content {

LastWon& lastWon(Multiplayer& m) {
  if (auto* w = m.object().get<LastWon>()) return *w;
  return m.object().add<LastWon>();
}

void walkGalleryTo(Multiplayer& m, int galleryIndex) {
  // Each step moves one figure; the bound only guards a row shorter than the skins.
  for (int step = 0; step < kGallerySkins && m.interface().Skin.NumSkin < galleryIndex; ++step) m.SkinDestra();
  for (int step = 0; step < kGallerySkins && m.interface().Skin.NumSkin > galleryIndex; ++step) m.SkinSinistra();
}

}  // namespace party::content
